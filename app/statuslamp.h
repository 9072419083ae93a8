#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

// The status lamp: one widget over the places of its pictures, showing the one chosen. Choosing
// the picture shown already repaints nothing; choosing another repaints the lamp alone.
class StatusLamp final : public QWidget
{
public:
    explicit StatusLamp(QWidget *parent);

    // Adds a picture, stretched to `place` (in the parent's coordinates); the lamp then covers the
    // places of all its pictures.
    void addPicture(std::string_view name, const QPixmap &picture, const QRect &place);

    void choose(int index);
    int chosen() const { return m_chosen; }
    std::string_view chosenName() const;
    QRect place(int index) const { return m_pictures.at(std::size_t(index)).place; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Picture {
        std::string name;
        QPixmap pixmap;  // already at the size of its place
        QRect place;
    };
    std::vector<Picture> m_pictures;
    int m_chosen = -1;
};
