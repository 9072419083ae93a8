#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "registers/registermap.h"

class QAbstractButton;
class QLineEdit;

// Which value boxes belong to the technician, so that poll replies leave them alone: a box typed
// in since a reply last set it, the two boxes the probe calibration filled, the box whose "设置"
// is held down, and a box whose write the board did not confirm. A box goes back to the polls
// when Escape is pressed in it (it shows again what the last reply gave), when its write has been
// confirmed, or, but for one whose write was not confirmed, when the technician starts editing
// another value box. An edited box is drawn in italics, its tooltip saying why; that of a write
// not confirmed says so and why. (A box the technician is in is theirs as well: EnteredBoxes.)
class EditedValues final : public QObject
{
public:
    using Boxes = std::array<QLineEdit *, registers::kRegisterCount>;
    // Box `row` is the polls' again and shows what the last reply gave.
    using BackToPolls = std::function<void(int row)>;

    EditedValues(const Boxes &boxes, BackToPolls backToPolls, QObject *parent);

    // While `button` is held down, box `row` is held as it stands: a reply that comes between the
    // press and the release changes nothing that the click then writes.
    void holdWhilePressed(QAbstractButton *button, int row);

    // Whether a poll reply leaves the box alone.
    bool held(int row) const { return m_edited[row] || m_pressed[row]; }
    bool edited(int row) const { return m_edited[row]; }

    // Counted as edited without being typed in (the probe calibration's results).
    void markEdited(int row);
    // Back to the polls, when the box still shows `written`: its write has been confirmed.
    void releaseIfShows(int row, const QString &written);
    // The write of `written` was not confirmed (`why`): the box stays the technician's, when it
    // still shows what was written, and its tooltip says so.
    void markUnconfirmed(int row, const QString &written, const QString &why);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEditing(int row);
    void release(int row);
    void mark(int row, bool edited);
    void showTip(int row);

    Boxes m_boxes;
    BackToPolls m_backToPolls;
    std::array<bool, registers::kRegisterCount> m_edited{};
    std::array<bool, registers::kRegisterCount> m_pressed{};
    // Why the write of what the box shows was not confirmed; empty for none.
    std::array<QString, registers::kRegisterCount> m_unconfirmed{};
};
