/*
 * Installs a Qt message handler that drops image-decoder complaints and writes every other
 * message, formatted by Qt's own pattern, to standard error.
 */
#include "quillactl/DecoderMessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string_view>

namespace quilla::ctl {

namespace {

void DropDecoderMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A message is the decoder's when its category starts with qt.gui.imageio or its text starts
    // with "libpng ". The category pointer may be null.
    const bool decoder = (context.category != nullptr &&
                          std::string_view(context.category).starts_with("qt.gui.imageio")) ||
                         message.startsWith(QLatin1String("libpng "));
    if (!decoder) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

void SilenceImageDecoders()
{
    qInstallMessageHandler(DropDecoderMessages);
}

} // namespace quilla::ctl
