// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "app/console.h"
#include "fakes.h"
#include "platform/settingsstore.h"
#include "windows/mainwindow.h"

#include <QAction>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace stand::test {

// A main window over fakes, with the shipped data files, a throw-away settings store and the
// 20 ms timer stopped: the test ticks by hand.
struct WindowRig
{
    explicit WindowRig(const Edition &e, std::function<void(WindowRig &)> prepare = {})
        : edition(e), settings(e.appTitle)
    {
        folder.copyShipped();
        if (prepare)
            prepare(*this);
        console = std::make_unique<Console>(edition, settings, port, desktop, folder.path());
        window = &console->window();
        window->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    }

    bool startUp() { return window->startUp(); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            window->link().tick();
    }
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }
    template <typename T = QWidget> T *child(const QString &name) const { return window->findChild<T *>(name); }
    // A point of a widget in the coordinates of the top-level window.
    QPoint windowPos(const QWidget *w, QPoint local) const { return w->mapTo(window, local); }
    QPoint windowPos(const QWidget *w) const { return windowPos(w, w->rect().center()); }

    const Edition &edition;
    TemporaryConfigHome config;
    SettingsStore settings;
    ProgramFolder folder;
    FakePort port;
    FakeDesktop desktop;
    std::unique_ptr<Console> console;
    MainWindow *window = nullptr;
};

// The same, started up, with the port probe already taken off the line.
struct StartedRig : WindowRig
{
    explicit StartedRig(const Edition &e) : WindowRig(e)
    {
        startUp();
        port.written.clear();
    }
};

// A main window whose modal windows run a real modal loop; documents and file dialogs are
// only recorded. Its 20 ms timer runs.
struct ModalRig
{
    struct ModalDesktop : FakeDesktop
    {
        void openModal(QDialog *d) override
        {
            openedDialogs << d->objectName();
            d->exec();
        }
    };
    explicit ModalRig(const Edition &e) : settings(e.appTitle)
    {
        folder.copyShipped();
        console = std::make_unique<Console>(e, settings, port, desktop, folder.path());
        window = &console->window();
        window->startUp();
        port.written.clear();
    }
    ModalDesktop desktop;
    TemporaryConfigHome config;
    SettingsStore settings;
    ProgramFolder folder;
    FakePort port;
    std::unique_ptr<Console> console;
    MainWindow *window = nullptr;
};

// Runs `open` (a menu entry, the service gesture) and the body while the window it opens is
// "modal", as a W.
template <typename W>
void withModal(WindowRig &rig, const std::function<void()> &open, const std::function<void(W *)> &body)
{
    bool ran = false;
    rig.desktop.onModal = [&](QDialog *d) {
        auto *w = qobject_cast<W *>(d);
        QVERIFY(w);
        body(w);
        ran = true;
    };
    open();
    rig.desktop.onModal = {};
    QVERIFY(ran);
}

template <typename W>
void withMenuWindow(WindowRig &rig, const QString &entry, const std::function<void(W *)> &body)
{
    withModal<W>(rig, [&] { rig.child<QAction>(entry)->trigger(); }, body);
}

// The editions in the order the tests' data rows name them.
inline const Edition &editionByIndex(int i)
{
    static const Edition *all[] = {&brenvik(), &tolmari(), &quessa(), &lunderel()};
    return *all[i];
}

} // namespace stand::test
