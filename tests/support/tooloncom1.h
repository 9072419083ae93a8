#pragma once

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>

#include <memory>
#include <string_view>

#include "app/tool.h"

// The tool started against COM1 = `device` (the simulator's link, for the end-to-end tests), its
// message boxes recorded instead of shown.
struct ToolOnCom1 {
    std::unique_ptr<Tool> tool;
    QStringList messages;

    explicit ToolOnCom1(const QString &device, const QString &logDirectory = {})
    {
        qputenv("VR2750K_COM1", device.toLocal8Bit());
        tool = std::make_unique<Tool>(logDirectory);
        tool->window().setMessagePresenter(
            [this](const QString &text, transactions::MessageKind, const QString &) {
                messages.append(text);
            });
        tool->start();
    }

    frmMain &window() const { return tool->window(); }
    QString text(transactions::Control control, int index = 0) const
    {
        return window().text(control, index);
    }
    QString receiveTip() const { return window().control("txtState")->toolTip(); }
    // The traffic log's lines so far.
    QStringList traffic() const
    {
        QFile file(tool->log()->trafficPath());
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // Replaces the box's text by typing it, all selected first (and deleted, for an empty text).
    void type(const char *name, const QString &text, int index = layout::kNotArray) const
    {
        auto *box = qobject_cast<QLineEdit *>(window().control(name, index));
        QVERIFY2(box, name);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }
    void click(const char *name, int index = layout::kNotArray) const
    {
        auto *button = qobject_cast<QAbstractButton *>(window().control(name, index));
        QVERIFY2(button, name);
        button->click();
    }
    bool lampSeen(const char *name) const
    {
        return window().control(name)->isVisibleTo(&window())
               && window().lampShown() == std::string_view(name);
    }
};
