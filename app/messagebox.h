#pragma once

#include <QMessageBox>
#include <QString>

class QLabel;

// The window's modal message box: Qt's, its text and second line laid out by messagetext so that
// a path, a setting or an option with its value is never broken. Qt widens the box up to what the
// screen allows to hold such a word whole; only where a path is wider still may it break, at a
// '/'.
class MessageBox final : public QMessageBox
{
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString &title, const QString &text, const QString &informative,
               QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Whether the label holding a text cannot show its widest whole word at its width.
    bool tooNarrow(const char *labelName) const;

    QString m_text;
    QString m_informative;
};
