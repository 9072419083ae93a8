#include "tests/support/technician.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "app/frmmain.h"
#include "registers/registermap.h"

namespace {

constexpr int kLongText = 64;  // longer texts are pasted, not typed

// Whether every character of the text has a key of its own on a plain keyboard.
bool typeable(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

QWidget *Technician::control(std::string_view name, int index) const
{
    return m_window.control(name, index);
}

QString Technician::text(std::string_view name, int index) const
{
    if (auto *box = qobject_cast<QLineEdit *>(control(name, index)))
        return box->text();
    return {};
}

QString Technician::text(transactions::Control control, int index) const
{
    return m_window.text(control, index);
}

QStringList Technician::values() const
{
    QStringList texts;
    for (int r = 0; r < registers::kRegisterCount; ++r)
        texts.append(text("txtValue", r));
    return texts;
}

void Technician::markValues(const QString &mark)
{
    for (int r = 0; r < registers::kRegisterCount; ++r)
        m_window.setText(transactions::Control::txtValue, mark, r);
}

bool Technician::lampSeen(std::string_view name) const
{
    QWidget *lamp = control(name);
    return lamp && lamp->isVisibleTo(&m_window) && m_window.lampShown() == name;
}

QString Technician::receiveTip() const
{
    return control("txtState")->toolTip();
}

bool Technician::type(std::string_view name, const QString &text, int index)
{
    auto *box = qobject_cast<QLineEdit *>(control(name, index));
    if (!box)
        return false;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (text.size() > kLongText || !typeable(text)) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (!text.isEmpty()) {
        QTest::keyClicks(box, text);
    }
    return box->text() == text;
}

bool Technician::click(std::string_view name, int index)
{
    auto *button = qobject_cast<QAbstractButton *>(control(name, index));
    if (!button || !button->isVisibleTo(&m_window) || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool Technician::press(std::string_view name, int index)
{
    auto *button = qobject_cast<QAbstractButton *>(control(name, index));
    if (!button || !button->isVisibleTo(&m_window) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool Technician::chooseBaud(const QString &baud)
{
    auto *list = qobject_cast<QComboBox *>(control("Combo2"));
    if (!list)
        return false;
    const int wanted = list->findText(baud);
    if (wanted < 0)
        return false;
    for (int step = 0; step < list->count() && list->currentIndex() != wanted; ++step)
        QTest::keyClick(list, list->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    return list->currentIndex() == wanted;
}
