#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

#include "serial/portnames.h"

namespace serial {
class Ports;
}

// The port list Combo1: "COM1" to "COM25", each entry's tooltip naming the device it stands for
// now. Listing the ports present takes milliseconds, so the tooltips are looked up when one is
// first asked for, not while the window is built, and again each time the list opens, so that an
// adapter plugged in since shows up under its entry.
class PortList final : public QComboBox
{
public:
    explicit PortList(QWidget *parent = nullptr);

    // The ports of the run the tooltips name; until it is given, the entries have none. `ports`
    // outlives the list.
    void usePorts(serial::Ports &ports);

    void showPopup() override;

private:
    class Entries;
    Entries *m_entries;
};

// An entry's tooltip: the device; the adapter's description, maker and serial number where known;
// and where the device comes from (the settings file named by its path).
QString portToolTip(const serial::PortEntry &entry, const QString &settingsFilePath);

// The tooltips of the entries COM1 to COM25 now, from one table of the ports.
QStringList portToolTips(serial::Ports &ports);
