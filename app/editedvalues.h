#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

#include "registers/registermap.h"

class QAbstractButton;
class QLineEdit;

// Which value boxes belong to the technician, so that poll replies leave them alone: a box typed
// in since a reply last set it, the two boxes the probe calibration filled, and the box whose
// "设置" is held down. A box goes back to the polls when Escape is pressed in it (it shows again
// what the last reply gave), when the technician starts editing another value box, or when its
// write has been answered. An edited box is drawn in italics, its tooltip saying why.
class EditedValues final : public QObject
{
public:
    using Boxes = std::array<QLineEdit *, registers::kRegisterCount>;

    EditedValues(const Boxes &boxes, QObject *parent);

    // While `button` is held down, box `row` is held as it stands: a reply that comes between the
    // press and the release changes nothing that the click then writes.
    void holdWhilePressed(QAbstractButton *button, int row);

    // Whether a poll reply leaves the box alone.
    bool held(int row) const { return m_edited[row] || m_pressed[row]; }
    bool edited(int row) const { return m_edited[row]; }

    // Counted as edited without being typed in (the probe calibration's results).
    void markEdited(int row);
    // Back to the polls, when the box still shows `written`: its write has been answered.
    void releaseIfShows(int row, const QString &written);
    // What a reply set the box to, for Escape to go back to.
    void noteShown(int row, const QString &text) { m_shown[row] = text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEditing(int row);
    void release(int row);
    void mark(int row, bool edited);

    Boxes m_boxes;
    std::array<bool, registers::kRegisterCount> m_edited{};
    std::array<bool, registers::kRegisterCount> m_pressed{};
    std::array<std::optional<QString>, registers::kRegisterCount> m_shown{};
};
