#include "app/trendwindow.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "app/screenfit.h"
#include "app/trendexport.h"
#include "app/trendplot.h"
#include "app/trendrecorder.h"

namespace {

using Span = trend::Viewport::Span;

constexpr Span kSpans[] = {Span::Minute, Span::TenMinutes, Span::Hour, Span::All};
const QSize kDesignSize(1000, 680);
constexpr trend::Time kShortestFrame = 100, kLongestFrame = 1000;  // ms

// The name suggested for an export: the moment the span shown ends.
QString suggestedName(trend::Time end, const char *suffix)
{
    return QStringLiteral("trend-%1.%2")
        .arg(QDateTime::fromMSecsSinceEpoch(end).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")),
             QLatin1String(suffix));
}

} // namespace

TrendWindow::TrendWindow(const TrendRecorder &recorder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_recorder(recorder)
{
    setObjectName(QStringLiteral("trendWindow"));
    // Closing the main window ends the tool, this one open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("趋势图") + QStringLiteral(" - ") + frmMain::title());
    setWindowIcon(QIcon(QStringLiteral(":/images/vr2750k-tool.png")));
    setFont(appearance::windowFont());

    m_span = new QComboBox(this);
    m_span->setObjectName(QStringLiteral("trendSpan"));
    m_span->addItems({tr("1分钟"), tr("10分钟"), tr("1小时"), tr("全部")});
    m_span->setCurrentIndex(1);
    m_span->setToolTip(tr("跟随最新数据时显示的时间跨度"));
    auto *spanLabel = new QLabel(tr("时间跨度"), this);
    spanLabel->setBuddy(m_span);
    m_pause = new QPushButton(tr("暂停"), this);
    m_pause->setObjectName(QStringLiteral("trendPause"));
    m_follow = new QPushButton(tr("跟随"), this);
    m_follow->setObjectName(QStringLiteral("trendFollow"));
    m_follow->setToolTip(tr("回到最新数据，随轮询移动"));
    auto *picture = new QPushButton(tr("导出PNG…"), this);
    picture->setObjectName(QStringLiteral("trendExportPicture"));
    picture->setToolTip(tr("把显示的时间段存为PNG图片"));
    auto *csv = new QPushButton(tr("导出CSV…"), this);
    csv->setObjectName(QStringLiteral("trendExportCsv"));
    csv->setToolTip(tr("把显示的时间段内每次轮询的时间和六个测量值存为CSV文件"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("trendState"));
    for (QPushButton *button : {m_pause, m_follow, picture, csv})
        button->setAutoDefault(false);

    m_plot = new TrendPlot(recorder.history(), m_viewport, this);
    m_plot->setObjectName(QStringLiteral("trendPlot"));
    auto *hint =
        new QLabel(tr("滚轮：缩放时间轴；拖动：平移；右键拖出矩形（或按住Ctrl拖动）：放大到矩形"), this);
    hint->setObjectName(QStringLiteral("trendHint"));
    hint->setWordWrap(true);

    auto *controls = new QHBoxLayout;
    controls->addWidget(spanLabel);
    controls->addWidget(m_span);
    controls->addSpacing(12);
    controls->addWidget(m_pause);
    controls->addWidget(m_follow);
    controls->addSpacing(12);
    controls->addWidget(m_state, 1);
    controls->addWidget(picture);
    controls->addWidget(csv);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 6);
    all->addLayout(controls);
    all->addWidget(m_plot, 1);
    all->addWidget(hint);

    connect(m_span, &QComboBox::activated, this, &TrendWindow::chooseSpan);
    connect(m_pause, &QPushButton::clicked, this, &TrendWindow::pause);
    connect(m_follow, &QPushButton::clicked, this, &TrendWindow::follow);
    connect(picture, &QPushButton::clicked, this, [this] { exportAs(true); });
    connect(csv, &QPushButton::clicked, this, [this] { exportAs(false); });
    connect(m_plot, &TrendPlot::viewChanged, this, &TrendWindow::showState);
    connect(&recorder, &TrendRecorder::changed, this, &TrendWindow::historyChanged);
    m_frame.setObjectName(QStringLiteral("trendFrame"));
    m_frame.setSingleShot(true);
    connect(&m_frame, &QTimer::timeout, this, &TrendWindow::frameEnded);

    m_chooser = [this](const QString &title, const QString &filter, const QString &suggested) {
        return QFileDialog::getSaveFileName(this, title, suggested, filter);
    };
    m_complaint = [this](const QString &text) {
        QMessageBox::warning(this, windowTitle(), text);
    };
    resize(kDesignSize);
    showState();
}

void TrendWindow::placeBeside(const QWidget &beside)
{
    const QRect area = beside.screen()->availableGeometry();
    const WindowPlacement placement = placeWindow(
        kDesignSize, QMargins(0, frmMain::kTitleBarAllowance, 0, 0), area, 0);
    setGeometry(placement.client);
}

// New polls move the picture while it follows them, or where they are within the range held:
// at once, or at the end of the frame of the drawing before.
void TrendWindow::historyChanged()
{
    if (!isVisible())
        return;
    const trend::Viewport::Range range = m_viewport.range(m_recorder.history());
    if (!m_viewport.following() && m_recorder.history().lastTime() > range.to)
        return;
    if (m_frame.isActive()) {
        m_behind = true;
        return;
    }
    m_plot->update();
    const trend::Time perPixel =
        (range.to - range.from) / std::max(m_plot->valueArea(0).width(), 1);
    m_frame.start(int(std::clamp(perPixel, kShortestFrame, kLongestFrame)));
}

void TrendWindow::frameEnded()
{
    if (std::exchange(m_behind, false))
        historyChanged();
}

void TrendWindow::showState()
{
    const bool following = m_viewport.following();
    m_pause->setEnabled(following);
    m_follow->setEnabled(!following || !m_plot->valuesFitted());
    m_state->setText(following ? tr("跟随最新数据") : tr("已暂停"));
}

void TrendWindow::chooseSpan(int index)
{
    m_viewport.setSpan(kSpans[index], m_recorder.history());
    m_plot->update();
    showState();
}

void TrendWindow::pause()
{
    m_viewport.hold(m_recorder.history());
    showState();
}

void TrendWindow::follow()
{
    m_viewport.follow();
    m_plot->fitValues();
    m_plot->update();
    showState();
}

void TrendWindow::exportAs(bool picture)
{
    const trend::Viewport::Range range = m_viewport.range(m_recorder.history());
    const QString path =
        picture ? m_chooser(tr("导出为PNG图片"), tr("PNG图片 (*.png)"), suggestedName(range.to, "png"))
                : m_chooser(tr("导出为CSV文件"), tr("CSV文件 (*.csv)"), suggestedName(range.to, "csv"));
    if (path.isEmpty())
        return;
    if (picture)
        exportPicture(path);
    else
        exportCsv(path);
}

bool TrendWindow::exportPicture(const QString &path)
{
    QImage image(m_plot->size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        m_plot->draw(painter, image.size(), false);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        complain(path, file.errorString());
        return false;
    }
    return true;
}

bool TrendWindow::exportCsv(const QString &path)
{
    const trend::History &history = m_recorder.history();
    const trend::Viewport::Range range = m_viewport.range(history);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || !writeTrendCsv(file, history, history.firstAtOrAfter(range.from),
                          history.firstAfter(range.to))
        || !file.commit()) {
        complain(path, file.errorString());
        return false;
    }
    return true;
}

void TrendWindow::complain(const QString &path, const QString &why)
{
    m_complaint(tr("无法写入文件 %1：%2").arg(path, why));
}
