#pragma once

#include <QGroupBox>

// A frame of the window: an etched border with its caption at the top left, over the window's
// grey; without a caption it is a plain border.
class FrameBox final : public QGroupBox
{
    Q_OBJECT

public:
    FrameBox(const QString &caption, QWidget *container);

protected:
    void paintEvent(QPaintEvent *event) override;
};
