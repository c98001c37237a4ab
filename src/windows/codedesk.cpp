// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/codedesk.h"

#include "core/text/eventtexts.h"
#include "windows/codewindow.h"
#include "windows/codewindowconfig.h"
#include "windows/linkfeedback.h"

namespace stand {

CodeDesk::CodeDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback, QString programFolder)
    : catalogue_(catalogue), feedback_(feedback), programFolder_(std::move(programFolder)), codeSlots_(link),
      power_(link)
{
    link.setHandler(frames::CodeReply, [this](Reply r) { onCodeReply(r); });
    link.setHandler(frames::WriteAck, [this](Reply r) { onWriteAck(r); });
    link.setHandler(frames::PowerReply, [this](Reply r) { onPowerReply(r); });
}

CodeDesk::~CodeDesk() = default;

CodeWindow *CodeDesk::newProjectorWindow(QWidget *parent)
{
    projector_ = new CodeWindow(projectorWindowConfig(), catalogue_, codeSlots_, power_, feedback_,
                                projectorFuncIndex_, programFolder_, parent);
    return projector_;
}

CodeWindow *CodeDesk::newVisualizerWindow(QWidget *parent)
{
    visualizer_ = new CodeWindow(visualizerWindowConfig(), catalogue_, codeSlots_, power_, feedback_,
                                 visualizerFuncIndex_, programFolder_, parent);
    return visualizer_;
}

QList<CodeWindow *> CodeDesk::openWindows() const
{
    QList<CodeWindow *> open;
    for (const QPointer<CodeWindow> &w : {projector_, visualizer_})
        if (w && w->FormOn)
            open << w.data();
    return open;
}

void CodeDesk::onCodeReply(Reply r)
{
    const CodeReply reply = codeSlots_.OnCodeReply(r);
    if (reply.refusal) {
        feedback_.ShowMessage(catalogue_(*reply.refusal));
        return;
    }
    for (CodeWindow *w : openWindows())
        w->showCodeReply(reply);
}

void CodeDesk::onWriteAck(Reply r)
{
    feedback_.ShowMessage(writeAckMessage(catalogue_, codeSlots_.OnWriteAck(r), codeSlots_.writeCaption()));
}

void CodeDesk::onPowerReply(Reply r)
{
    const PowerReply reply = power_.OnPowerReply(r);
    switch (reply.kind) {
    case PowerReply::Kind::WriteAnswer:
        feedback_.ShowMessage(catalogue_(reply.accepted ? Text::PowerModeSet : Text::PowerModeFailed));
        break;
    case PowerReply::Kind::Settings:
        for (CodeWindow *w : openWindows())
            w->fillPowerSettings(reply.values);
        break;
    case PowerReply::Kind::Ignored:
        break;
    }
}

} // namespace stand
