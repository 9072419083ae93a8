#pragma once

#include <QObject>

#include <functional>
#include <map>

class QLineEdit;

// The boxes the technician is in: entered by a click or by Tab (or a shortcut), they are theirs
// before the first key, so that a reply changes neither their text nor its selection nor the
// cursor. The focus coming back as the window is activated or a dialog closes enters nothing, and
// the focus leaving for another window or a dialog keeps the box entered. When the focus leaves an
// entered box for another control, the box is left, and whoever shows the replies is told whether
// it was typed in meanwhile.
class EnteredBoxes final : public QObject
{
public:
    // `box` was left; `edited`: typed in since it was entered.
    using Left = std::function<void(QLineEdit *box, bool edited)>;

    EnteredBoxes(Left left, QObject *parent);

    void watch(QLineEdit *box);
    bool entered(const QLineEdit *box) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct State {
        bool entered = false;
        bool edited = false;
    };

    Left m_left;
    std::map<const QObject *, State> m_boxes;
};
