#include "tests/reliability/toolrig.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>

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

ToolRig::ToolRig(const QString &com1Device)
    : m_previousCom1(qgetenv("VR2750K_COM1")), m_hadCom1(qEnvironmentVariableIsSet("VR2750K_COM1"))
{
    qputenv("VR2750K_COM1", com1Device.toLocal8Bit());
    m_tool = std::make_unique<Tool>();
    m_tool->window().setMessagePresenter(
        [this](const QString &text, transactions::MessageKind, const QString &informative) {
            present(text, informative);
        });
}

ToolRig::~ToolRig()
{
    m_tool.reset();
    if (m_hadCom1)
        qputenv("VR2750K_COM1", m_previousCom1);
    else
        qunsetenv("VR2750K_COM1");
}

void ToolRig::start()
{
    m_tool->start();
}

QWidget *ToolRig::control(std::string_view name, int index) const
{
    return m_tool->window().control(name, index);
}

QString ToolRig::text(std::string_view name, int index) const
{
    if (auto *box = qobject_cast<QLineEdit *>(control(name, index)))
        return box->text();
    return {};
}

QStringList ToolRig::values() const
{
    QStringList texts;
    for (int r = 0; r < registers::kRegisterCount; ++r)
        texts.append(text("txtValue", r));
    return texts;
}

void ToolRig::markValues(const QString &mark)
{
    for (int r = 0; r < registers::kRegisterCount; ++r)
        m_tool->window().setText(transactions::Control::txtValue, mark, r);
}

bool ToolRig::lampSeen(std::string_view name) const
{
    QWidget *lamp = control(name);
    return lamp && lamp->isVisibleTo(&m_tool->window()) && m_tool->window().lampShown() == name;
}

bool ToolRig::type(std::string_view name, const QString &text, int index)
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

bool ToolRig::click(std::string_view name, int index)
{
    auto *button = qobject_cast<QAbstractButton *>(control(name, index));
    if (!button || !button->isVisibleTo(&m_tool->window()) || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool ToolRig::chooseBaud(const QString &baud)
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

void ToolRig::present(const QString &text, const QString &informative)
{
    m_messages.append(text);
    m_informative.append(informative);
    ++m_open;
    m_mostOpen = std::max(m_mostOpen, m_open);
    if (m_readingMs > 0) {
        QEventLoop reading;
        QTimer::singleShot(m_readingMs, &reading, &QEventLoop::quit);
        reading.exec();
    }
    --m_open;
}
