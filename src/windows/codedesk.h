// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace stand {

class Catalogue;
class CodeWindow;
class LinkFeedback;

// The control-code side of the console: the code slot and power exchanges, the replies they
// get, and the two code windows those replies fill. Its reply handlers are registered once,
// for the life of the console; they do their part also with no window open.
class CodeDesk
{
public:
    CodeDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback, QString programFolder);
    ~CodeDesk();

    // A new projector (Form2) or visualizer (Form3) window, loaded and ready to be shown.
    CodeWindow *newProjectorWindow(QWidget *parent);
    CodeWindow *newVisualizerWindow(QWidget *parent);

    CodeSlots &codeSlots() { return codeSlots_; }
    PowerSettings &power() { return power_; }

private:
    void onCodeReply(Reply r);
    void onWriteAck(Reply r);
    void onPowerReply(Reply r);
    // The open code windows, projector first.
    QList<CodeWindow *> openWindows() const;

    const Catalogue &catalogue_;
    LinkFeedback &feedback_;
    QString programFolder_;
    CodeSlots codeSlots_;
    PowerSettings power_;
    int projectorFuncIndex_ = 0;
    int visualizerFuncIndex_ = 0;
    QPointer<CodeWindow> projector_;
    QPointer<CodeWindow> visualizer_;
};

} // namespace stand
