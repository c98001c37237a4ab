// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "platform/portdiscovery.h"
#include "standctl/commandline.h"

#include <QList>
#include <QString>
#include <cstdio>

namespace stand {

class Catalogue;
class StandSession;

// `standctl ports`: the ports present in the order the console's COM1 to COM4 take them, as a
// table or one JSON object per port and line.
QString portsListing(const Catalogue &catalogue, const QList<PresentPort> &ports, bool json);
// The answer of a library command: its brands, a brand's models, or one model.
QString libraryListing(const Catalogue &catalogue, const Command &command);
// `standctl keys`: the key names of code.txt and their codes.
QString keysListing(const Catalogue &catalogue, const QString &keyFile, bool json);
// The bytes of a code given by text, in hex: one line, or {"code": ...} for --json.
QString codeBytesListing(const QByteArray &code, bool json);
// `code read all`: a table of every slot, per stand that read them all.
QString slotTables(const QList<StandSession *> &sessions);

// Where standctl shows what happens: a progress bar per port on a terminal, plain lines
// otherwise, and the summary (a table, or one JSON object per port).
class Report
{
public:
    Report(const Catalogue &catalogue, std::FILE *progressTo, bool terminal);

    // The ports in the order given: their bars keep that order whichever starts first.
    void setPorts(const QStringList &ports);
    void progress(int index, const QString &port, int done, int total, const QString &statusText);
    void summary(const QList<StandSession *> &sessions, bool json, std::FILE *to) const;

    // The word for an exit status in the table.
    QString resultWord(int status, bool saidNo) const;
    static QString bar(int done, int total, int width);

private:
    void redraw();

    const Catalogue &cat_;
    std::FILE *out_;
    bool terminal_;
    struct Line
    {
        QString port;
        int done = 0, total = 0;
        int lastTenth = -1;
    };
    QList<Line> lines_;
    int drawn_ = 0;
};

} // namespace stand
