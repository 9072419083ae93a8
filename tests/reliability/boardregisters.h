#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "registers/registermap.h"

// A board whose 24 registers hold known words, 100 times the register index plus one, written
// to a register file for the simulator; and the texts a poll of all 24 shows for them.
class BoardRegisters final
{
public:
    // Writes the file; false when it cannot be written.
    [[nodiscard]] static bool write(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray text;
        for (int r = 0; r < registers::kRegisterCount; ++r)
            text += QByteArray::number(r) + ' ' + QByteArray::number(100 * (r + 1)) + '\n';
        return file.write(text) == text.size();
    }

    // The value boxes after a poll of registers 0 to 23, by the display rule of each register.
    static QStringList texts()
    {
        return {"1.00",   "2.00",   "300",  "4.00", "5.00", "600",  "7.00", "8.00",
                "0.0900", "1000",   "1100", "1200", "0.1300", "1400", "1500", "1600",
                "1700",   "1800",   "1900", "2000", "2100", "2200", "2300", "2400"};
    }
};

// The board's register file in a temporary folder of its own, removed with it.
class BoardRegisterFile final
{
public:
    BoardRegisterFile()
        : m_path(m_dir.filePath(QStringLiteral("registers"))),
          m_written(BoardRegisters::write(m_path))
    {
    }

    // False when the file could not be written.
    bool isWritten() const { return m_written; }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_written;
};
