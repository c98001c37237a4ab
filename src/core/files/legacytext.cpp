// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/legacytext.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <atomic>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

Q_LOGGING_CATEGORY(lcText, "stand.files", QtInfoMsg)

namespace stand {

namespace {
std::atomic<CodePage> g_page{CodePage::Windows1252};

#ifdef Q_OS_WIN
// Qt has GBK and Windows-1252 only through ICU, which its Windows build here lacks; Windows
// itself has both.
QString decodeCodePage(QByteArrayView bytes, UINT page)
{
    if (bytes.isEmpty())
        return {};
    const int length = MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}
#endif
}

void setWindowsCodePage(CodePage page)
{
    g_page = page;
}

CodePage windowsCodePage()
{
    return g_page;
}

QString decodeFileText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (view.startsWith(QByteArrayView(kBom, 3)))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(view);
    if (!utf8.hasError())
        return asUtf8;
#ifdef Q_OS_WIN
    return decodeCodePage(view, g_page == CodePage::Gbk ? 936 : 1252);
#else
    const char *name = g_page == CodePage::Gbk ? "GBK" : "windows-1252";
    QStringDecoder legacy(name);
    if (!legacy.isValid()) {
        // Without the code page (a Qt built with no ICU), Latin-1 keeps the bytes apart.
        qCWarning(lcText) << "no decoder for" << name << "- the file is read as Latin-1";
        return QString::fromLatin1(view);
    }
    return legacy(view);
#endif
}

} // namespace stand
