#include "app/frmmain.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/appearance.h"
#include "app/editedvalues.h"
#include "app/enteredboxes.h"
#include "app/framebox.h"
#include "app/jobs.h"
#include "app/keyboard.h"
#include "app/linewidget.h"
#include "app/messagebox.h"
#include "app/portlist.h"
#include "app/screenfit.h"
#include "app/statuslamp.h"
#include "app/windowstyle.h"
#include "app/windowtext.h"
#include "registers/calibration.h"

// The pictures are compiled into the library; this makes sure they are registered.
static void initResources()
{
    Q_INIT_RESOURCE(app);
}

namespace {

using layout::Kind;
using transactions::Control;
using transactions::Lamp;
using transactions::MessageKind;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The design name of a panel control, and whether it is an array.
std::pair<std::string_view, bool> designName(Control control)
{
    switch (control) {
    case Control::txtValue: return {"txtValue", true};
    case Control::txtSetID: return {"txtSetID", true};
    case Control::txtStationID: return {"txtStationID", false};
    case Control::txtFunID: return {"txtFunID", false};
    case Control::txtStartID: return {"txtStartID", false};
    case Control::txtDataLength: return {"txtDataLength", false};
    case Control::txtTimerSet: return {"txtTimerSet", false};
    case Control::txtCommand: return {"txtCommand", false};
    case Control::txtState: return {"txtState", false};
    case Control::txtVoltageL: return {"txtVoltageL", false};
    case Control::txtVoltageH: return {"txtVoltageH", false};
    case Control::txtDisplayLS: return {"txtDisplayLS", false};
    case Control::txtDisplayHS: return {"txtDisplayHS", false};
    case Control::lblCounter: return {"lblCounter", false};
    case Control::lblErrCounter: return {"lblErrCounter", false};
    }
    return {"", false};
}

// Sets the text colour of the enabled control; a disabled one keeps the greyed colour.
void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    widget->setPalette(palette);
}

void setGreyBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, appearance::kGrey);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The caption of a control in the language chosen; a short form has the full text as its
// tooltip.
WindowText captionOf(const layout::Control &row)
{
    return windowText(row.context, row.caption);
}

void setTip(QWidget *widget, const WindowText &shown)
{
    if (!shown.tip.isEmpty())
        widget->setToolTip(shown.tip);
}

QLabel *makeLabel(const layout::Control &row, QWidget *container)
{
    const WindowText shown = captionOf(row);
    auto *label = new QLabel(shown.text, container);
    setTip(label, shown);
    label->setTextFormat(Qt::PlainText);
    const Qt::Alignment across = (row.style & layout::Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    if (row.style & layout::Grey)
        setGreyBackground(label);
    QColor colour = Qt::black;
    if (row.style & layout::RedText)
        colour = appearance::kRed;
    else if (row.style & layout::NavyText)
        colour = appearance::kNavy;
    setTextColour(label, QPalette::WindowText, colour);
    if (row.style & layout::UnitFont)
        label->setFont(appearance::unitFont());
    return label;
}

QLineEdit *makeText(const layout::Control &row, QWidget *container, QStyle *style)
{
    auto *box = new QLineEdit(qs(row.caption), container);
    box->setStyle(style);
    box->setAlignment(((row.style & layout::Centred) ? Qt::AlignHCenter : Qt::AlignLeft)
                      | Qt::AlignVCenter);
    return box;
}

QPlainTextEdit *makeMultiText(const layout::Control &row, QWidget *container)
{
    auto *box = new QPlainTextEdit(qs(row.caption), container);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(2);
    box->setTabChangesFocus(true);  // the hex texts hold no tabs: Tab goes on to the next control
    return box;
}

// Whether setting `text` would change nothing, seen or reached: the box shows it already, with
// nothing selected, its cursor at the end, nothing to undo or redo, and it is not the box the
// technician is in. Most boxes repeat from one poll reply to the next; skipping them spares
// their text layout.
bool showsAlready(const QLineEdit *box, const QString &text)
{
    return box->text() == text && !box->hasSelectedText() && box->cursorPosition() == text.size()
        && !box->isUndoAvailable() && !box->isRedoAvailable() && !box->isModified()
        && box->window()->focusWidget() != box;
}

// The same for a text box, whose cursor a new text leaves at the start, scrolled to the top. The
// request text repeats at every poll; skipping it spares a new document and its repaint.
bool showsAlready(const QPlainTextEdit *box, const QString &text)
{
    const QTextCursor cursor = box->textCursor();
    const QTextDocument *document = box->document();
    return !cursor.hasSelection() && cursor.position() == 0 && !document->isUndoAvailable()
        && !document->isRedoAvailable() && !document->isModified()
        && box->verticalScrollBar()->value() == 0 && box->horizontalScrollBar()->value() == 0
        && box->window()->focusWidget() != box && box->toPlainText() == text;
}

QPushButton *makeButton(const layout::Control &row, QWidget *container)
{
    const WindowText shown = captionOf(row);
    auto *button = new QPushButton(shown.text, container);
    setTip(button, shown);
    button->setAutoDefault(false);
    keyboard::pressOnEnter(button);
    return button;
}

QWidget *makeFrame(const layout::Control &row, QWidget *container)
{
    const WindowText shown = captionOf(row);
    QWidget *frame = row.kind == Kind::Frame ? new FrameBox(shown.text, container)
                                             : new QWidget(container);
    setTip(frame, shown);
    setGreyBackground(frame);
    return frame;
}

// Every control in window order, group by group: each container's controls in the order of its
// table, and a group's controls where the group stands in its container's table.
void appendInWindowOrder(std::string_view container,
                         const std::function<QWidget *(std::string_view, int)> &control,
                         std::vector<QWidget *> &order)
{
    const auto &all = layout::containers();
    const auto it = std::find_if(all.begin(), all.end(), [container](const layout::Container &c) {
        return c.name == container;
    });
    if (it == all.end())
        return;
    for (const layout::Control &row : it->controls) {
        order.push_back(control(row.name, row.index));
        if (row.kind == Kind::Frame || row.kind == Kind::Picture)
            appendInWindowOrder(row.name, control, order);
    }
}

} // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    initResources();
    m_presenter = [this](const QString &text, MessageKind kind, const QString &informative) {
        const bool error = kind == MessageKind::ErrorNotice;
        MessageBox box(error ? QMessageBox::Warning : QMessageBox::NoIcon,
                       error ? tr("出错提示") : title(), text, informative, this);
        box.exec();
    };

    setObjectName(qs(layout::kWindowName));
    setWindowTitle(title());
    setWindowIcon(QIcon(QStringLiteral(":/images/vr2750k-tool.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(appearance::windowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, appearance::kGrey);
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    setPalette(palette);
    resize(layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));

    build();
}

frmMain::~frmMain() = default;

QString frmMain::title()
{
    return translated(layout::kLayoutContext, layout::kCaption);
}

void frmMain::build()
{
    m_controls[{std::string(layout::kWindowName), layout::kNotArray}] = this;
    for (const layout::Container &container : layout::containers()) {
        QWidget *parent = control(container.name);
        Q_ASSERT(parent);
        for (const layout::Control &row : container.controls) {
            if (row.kind == Kind::Image) {
                // The lamp's pictures, one widget for all of them.
                addLampPicture(row, parent);
                continue;
            }
            QWidget *widget = create(row, parent);
            const QString name = row.index == layout::kNotArray
                ? qs(row.name)
                : QStringLiteral("%1(%2)").arg(qs(row.name)).arg(row.index);
            widget->setObjectName(name);
            if (row.style & layout::Hidden)
                widget->setVisible(false);
            if (row.style & layout::Disabled)
                widget->setEnabled(false);
            m_controls[{std::string(row.name), row.index}] = widget;
        }
    }

    for (int r = 0; r < registers::kRegisterCount; ++r)
        m_txtValue[r] = find<QLineEdit>("txtValue", r);
    for (int k = 0; k < registers::kSettingCount; ++k)
        m_cmdSet[k] = find<QPushButton>("cmdSet", k);
    m_edited = new EditedValues(m_txtValue, [this](int row) { showRow(row); }, this);
    for (int k = 0; k < registers::kSettingCount; ++k)
        m_edited->holdWhilePressed(m_cmdSet[k], registers::kFirstSetting + k);
    for (int i = 0; i < 2; ++i)
        m_txtSetID[i] = find<QLineEdit>("txtSetID", i);
    m_cmdOneM = find<QPushButton>("cmdOneM");
    m_cmdOneM->setCheckable(true);  // shown down while cyclic polling runs
    m_combo1 = find<QComboBox>("Combo1");
    m_combo2 = find<QComboBox>("Combo2");
    m_txtCommand = find<QPlainTextEdit>("txtCommand");
    m_txtState = find<QPlainTextEdit>("txtState");
    // A long reply does not fit the box: its end (the CRC) is scrolled to.
    m_txtState->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_txtState->verticalScrollBar()->setStyle(boxStyle());  // it comes and goes at every poll
    m_txtStationID = find<QLineEdit>("txtStationID");
    m_txtVoltage = {find<QLineEdit>("txtVoltageL"), find<QLineEdit>("txtVoltageH")};
    m_lblCounter = find<QLabel>("lblCounter");
    m_lblErrCounter = find<QLabel>("lblErrCounter");
    m_entered = new EnteredBoxes([this](QLineEdit *box, bool edited) { boxLeft(box, edited); },
                                 this);
    for (QLineEdit *box : m_txtValue)
        m_entered->watch(box);
    for (QLineEdit *box : {m_txtSetID[0], m_txtStationID, m_txtVoltage[0], m_txtVoltage[1]})
        m_entered->watch(box);

    // Tab and Shift+Tab through the controls that take the focus, in window order.
    std::vector<QWidget *> order;
    appendInWindowOrder(layout::kWindowName,
                        [this](std::string_view name, int index) { return control(name, index); },
                        order);
    std::vector<QWidget *> focusable;
    for (QWidget *widget : order) {
        if (widget && (widget->focusPolicy() & Qt::TabFocus)
            && std::find(focusable.begin(), focusable.end(), widget) == focusable.end())
            focusable.push_back(widget);
    }
    keyboard::chainTabOrder(focusable);

    // Green at start.
    showLamp(Lamp::imgConnected);
}

// The lamp pictures lie in the order of transactions::Lamp, each at its own place.
void frmMain::addLampPicture(const layout::Control &row, QWidget *container)
{
    using layout::px;
    if (!m_lamp) {
        m_lamp = new StatusLamp(container);
        m_lamp->setObjectName(QStringLiteral("lamp"));
        m_lamp->setToolTip(translated(layout::kLayoutContext, layout::kLampTip));
    }
    m_lamp->addPicture(row.name, QPixmap(QStringLiteral(":/images/") + qs(row.caption)),
                       QRect(px(row.x), px(row.y), px(row.w), px(row.h)));
    m_controls[{std::string(row.name), row.index}] = m_lamp;
}

QWidget *frmMain::create(const layout::Control &row, QWidget *container)
{
    using layout::px;
    if (row.kind == Kind::Line)
        return new LineWidget(QLine(px(row.x), px(row.y), px(row.w), px(row.h)), container);

    QWidget *widget = nullptr;
    switch (row.kind) {
    case Kind::Frame:
    case Kind::Picture: widget = makeFrame(row, container); break;
    case Kind::Label: widget = makeLabel(row, container); break;
    case Kind::Text: widget = makeText(row, container, boxStyle()); break;
    case Kind::MultiText: widget = makeMultiText(row, container); break;
    case Kind::Button: widget = makeButton(row, container); break;
    case Kind::Image: break;  // the lamp's pictures: addLampPicture
    case Kind::List: {
        auto *list = row.name == "Combo1" ? new PortList(container) : new QComboBox(container);
        auto *style = new WindowStyle;
        style->setParent(list);
        list->setStyle(style);
        keyboard::wheelOnlyWithFocus(list);
        fillList(list, row);
        widget = list;
        break;
    }
    case Kind::Line: break;
    }
    widget->setGeometry(px(row.x), px(row.y), px(row.w), px(row.h));
    return widget;
}

// One style for every text box, so that they share the pictures of their panels.
QStyle *frmMain::boxStyle()
{
    if (!m_boxStyle) {
        m_boxStyle = new WindowStyle;
        m_boxStyle->setParent(this);
    }
    return m_boxStyle;
}

// The entries of a list in the design; its caption is the entry shown at start.
void frmMain::fillList(QComboBox *list, const layout::Control &row)
{
    if (row.name == "Combo1") {
        // PortList fills itself.
    } else if (row.name == "Combo2") {
        for (const layout::ListEntry &entry : layout::kDesignBauds)
            list->addItem(qs(entry.text), entry.data);
    } else {
        list->addItem(captionOf(row).text);
    }
    if (!row.caption.empty())
        list->setCurrentIndex(list->findText(captionOf(row).text));
}

void frmMain::usePorts(serial::Ports &ports)
{
    if (auto *list = dynamic_cast<PortList *>(control("Combo1")))
        list->usePorts(ports);
}

void frmMain::connectJobs(Jobs &jobs)
{
    const std::pair<std::string_view, std::function<void()>> clicks[] = {
        {"cmdCom", [&jobs] { jobs.port.openPort(); }},
        {"Command1", [&jobs] { jobs.port.closePort(); }},
        {"comDoOnce", [&jobs] { jobs.polling.singlePoll(); }},
        {"cmdOneM", [&jobs] { jobs.polling.startCyclic(); }},
        {"cmdStopOnce", [&jobs] { jobs.polling.stopCyclic(); }},
        {"cmdChangeID", [&jobs] { jobs.address.changeAddress(); }},
        {"cmdReadAdd", [&jobs] { jobs.address.readAddress(); }},
        {"cmdReadVL", [&jobs] { jobs.probe.readProbeLow(); }},
        {"cmdReadVH", [&jobs] { jobs.probe.readProbeHigh(); }},
        {"cmdCatalute", [&jobs] { jobs.probe.computeCalibration(); }},
    };
    for (const auto &[name, handler] : clicks)
        connect(find<QPushButton>(name), &QPushButton::clicked, &jobs.polling, handler);
    for (int k = 0; k < registers::kSettingCount; ++k) {
        connect(m_cmdSet[k], &QPushButton::clicked, &jobs.polling,
                [&jobs, k] { jobs.settings.writeSetting(k); });
    }
    // A selection made by the user; the port job runs the handler itself after its own.
    connect(m_combo1, &QComboBox::activated, &jobs.port, [&jobs] { jobs.port.selectPort(); });
    connect(m_combo2, &QComboBox::activated, &jobs.port, [&jobs] { jobs.port.selectBaud(); });
}

void frmMain::centreOnScreen()
{
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    // Framed already, the frame is known; before that, room for a title bar is assumed.
    const QMargins margins = frame != inside
        ? QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                   frame.right() - inside.right(), frame.bottom() - inside.bottom())
        : QMargins(0, kTitleBarAllowance, 0, 0);
    const QSize design(layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));
    const WindowPlacement placement =
        placeWindow(design, margins, area, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (placement.scrolled)
        putContentInScrollArea();
    setGeometry(placement.client);
}

// The controls move, as they are, onto a page of the design's size inside a scroll area that
// fills the window.
void frmMain::putContentInScrollArea()
{
    if (m_scrollArea)
        return;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setFixedSize(layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));
    page->setPalette(palette());
    page->setAutoFillBackground(true);
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const bool shown = !child->isHidden();
        child->setParent(page);
        child->setVisible(shown);
    }
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop itself; Tab scrolls the control it reaches into view.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidget(page);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_scrollArea);
}

void frmMain::setMessagePresenter(MessagePresenter presenter)
{
    m_presenter = std::move(presenter);
}

QWidget *frmMain::control(std::string_view name, int index) const
{
    const auto it = m_controls.find({std::string(name), index});
    return it == m_controls.end() ? nullptr : it->second;
}

template <typename T>
T *frmMain::find(std::string_view name, int index) const
{
    T *widget = qobject_cast<T *>(control(name, index));
    Q_ASSERT(widget);
    return widget;
}

QWidget *frmMain::panelControl(Control control, int index) const
{
    const auto [name, array] = designName(control);
    return this->control(name, array ? index : layout::kNotArray);
}

QString frmMain::text(Control control, int index) const
{
    QWidget *widget = panelControl(control, index);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        return box->toPlainText();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return {};
}

void frmMain::setText(Control control, const QString &text, int index)
{
    QWidget *widget = panelControl(control, index);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        box->setText(text);
    else if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        box->setPlainText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
}

void frmMain::showRequest(const QString &text)
{
    if (!showsAlready(m_txtCommand, text))
        m_txtCommand->setPlainText(text);
}

// The colour goes on the text, not on the box's palette: a palette changed at every reply would
// make the box's scroll bar be drawn afresh, and cached again, each time.
void frmMain::showReceived(const QString &text, const QString &rejection, const QString &note)
{
    // Cleared at every request: a box cleared already is left as it is.
    if (text.isEmpty() && m_txtState->document()->isEmpty() && m_txtState->toolTip().isEmpty()
        && rejection.isEmpty() && note.isEmpty())
        return;
    m_txtState->setPlainText(text);
    if (!rejection.isEmpty()) {
        QTextCursor all(m_txtState->document());
        all.select(QTextCursor::Document);
        QTextCharFormat rejected;
        rejected.setForeground(appearance::kDarkRed);
        all.mergeCharFormat(rejected);
    }
    m_txtState->setToolTip(rejection.isEmpty() ? note : rejection);
}

void frmMain::showValues(int firstRow, const QStringList &texts)
{
    const int end = std::min(firstRow + int(texts.size()), registers::kRegisterCount);
    for (int r = std::max(firstRow, 0); r < end; ++r) {
        m_rows[r] = {texts.at(r - firstRow), false};
        if (!heldForTechnician(r))
            showRow(r);
    }
}

void frmMain::showStale(int firstRow, int count)
{
    const int end = std::min(firstRow + count, registers::kRegisterCount);
    for (int r = std::max(firstRow, 0); r < end; ++r) {
        m_rows[r].stale = true;
        if (!heldForTechnician(r))
            showLook(r);
    }
}

// Whether a reply leaves box `row` alone: it is the technician's, entered or edited.
bool frmMain::heldForTechnician(int row) const
{
    return m_edited->held(row) || m_entered->entered(m_txtValue[row]);
}

// Box `row` as the replies last left it: their text and its look.
void frmMain::showRow(int row)
{
    if (m_rows[row].text)
        setReplyText(m_txtValue[row], *m_rows[row].text);
    showLook(row);
}

// Black for a value the last reply gave, grey for one the last poll asked for and did not get.
// The colour goes on the palette only when it changes: most replies change nothing.
void frmMain::showLook(int row)
{
    QLineEdit *box = m_txtValue[row];
    const QColor colour = m_rows[row].stale ? appearance::kStale : QColor(Qt::black);
    QPalette palette = box->palette();
    if (palette.color(QPalette::Text) == colour)
        return;
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

void frmMain::setReplyText(QLineEdit *box, const QString &text)
{
    m_pending.erase(box);
    if (!showsAlready(box, text))
        box->setText(text);
}

// A reply's text for a box other than a value box: shown now, or, while the technician is in the
// box, when they leave it unedited.
void frmMain::offerReplyText(QLineEdit *box, const QString &text)
{
    if (m_entered->entered(box))
        m_pending[box] = text;
    else
        setReplyText(box, text);
}

// The technician has left a box: one left unedited catches up with what the replies gave while
// they were in it.
void frmMain::boxLeft(QLineEdit *box, bool edited)
{
    const auto row = std::find(m_txtValue.begin(), m_txtValue.end(), box);
    if (row != m_txtValue.end()) {
        const int r = int(row - m_txtValue.begin());
        if (!edited && !m_edited->held(r))
            showRow(r);
        return;
    }
    const auto pending = m_pending.find(box);
    if (pending == m_pending.end())
        return;
    const QString text = pending->second;
    m_pending.erase(pending);
    if (!edited)
        setReplyText(box, text);
}

void frmMain::showCalibration(const QString &slope, const QString &intercept)
{
    m_txtValue[registers::kSlopeRow]->setText(slope);
    m_txtValue[registers::kInterceptRow]->setText(intercept);
    m_edited->markEdited(registers::kSlopeRow);
    m_edited->markEdited(registers::kInterceptRow);
}

void frmMain::releaseValue(int row, const QString &written)
{
    m_edited->releaseIfShows(row, written);
}

void frmMain::showUnconfirmedValue(int row, const QString &written, const QString &why)
{
    m_edited->markUnconfirmed(row, written, why);
}

bool frmMain::valueEdited(int row) const
{
    return m_edited->edited(row);
}

void frmMain::showVoltage(transactions::ProbePoint point, const QString &text)
{
    offerReplyText(m_txtVoltage[point == transactions::ProbePoint::Low ? 0 : 1], text);
}

void frmMain::showAddress(const QString &text)
{
    for (QLineEdit *box : {m_txtSetID[0], m_txtStationID})
        offerReplyText(box, text);
}

void frmMain::showAddressNote(const QString &note)
{
    for (QLineEdit *box : {m_txtSetID[0], m_txtSetID[1], m_txtStationID}) {
        if (box->toolTip() != note)
            box->setToolTip(note);
    }
}

void frmMain::showPollCount(qint64 polls)
{
    m_lblCounter->setText(QString::number(polls));
}

void frmMain::showReceiveCount(int receives)
{
    m_lblErrCounter->setText(QString::number(receives));
}

// Choosing the picture: the one already on show is left alone.
void frmMain::showLamp(Lamp lamp)
{
    m_lamp->choose(static_cast<int>(lamp));
}

std::string_view frmMain::lampShown() const
{
    return m_lamp->chosenName();
}

void frmMain::showMessage(const QString &text, MessageKind kind, const QString &informative)
{
    m_presenter(text, kind, informative);
}

int frmMain::portSelection() const
{
    return m_combo1->currentIndex();
}

void frmMain::setPortSelection(int position)
{
    m_combo1->setCurrentIndex(position);
}

QString frmMain::baudSelection() const
{
    return m_combo2->currentText();
}

void frmMain::setBaudEntries(const QStringList &entries)
{
    m_combo2->clear();
    m_combo2->addItems(entries);
}

void frmMain::setBaudSelection(int position)
{
    m_combo2->setCurrentIndex(position);
}

// The lamp's tooltip: its design text first, then the port and its device, then why it is closed,
// then what did not go right on the line lately.
void frmMain::showPortState(const QString &port, const QString &device, const QString &reason)
{
    m_portLines = QStringList{device.isEmpty() ? tr("串口 %1").arg(port)
                                               : tr("串口 %1：设备 %2").arg(port, device)};
    if (!reason.isEmpty())
        m_portLines.append(reason);
    showLampTip();
}

void frmMain::showLineNotes(const QStringList &notes)
{
    m_lineNotes = notes;
    showLampTip();
}

void frmMain::showLampTip()
{
    const QString tip = (QStringList{translated(layout::kLayoutContext, layout::kLampTip)}
                         + m_portLines + m_lineNotes)
                            .join(QLatin1Char('\n'));
    if (m_lamp->toolTip() != tip)
        m_lamp->setToolTip(tip);
}

void frmMain::showCyclicPolling(bool running)
{
    m_cmdOneM->setChecked(running);
}
