#include "ui/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

StartChoice ReadCommandLine(int argc, char** argv, int& exitStatus)
{
    // A core application alone: no display is needed to print the usage.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName("lumora");
    QCoreApplication::setApplicationVersion(LUMORA_VERSION);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Varnel Lumora Utility: finds the storage devices on the local networks, lists them,\n"
        "changes their IP settings, maps their volumes to drive letters and opens their web\n"
        "interface. A plain start opens the window and searches every local network.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // -V as the companion takes it, beside Qt's -v.
    QCommandLineOption versionToo("V");
    versionToo.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(versionToo);

    if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty()
                                  ? QString("unexpected argument '%1'").arg(parser.positionalArguments().first())
                                  : parser.errorText();
        Print(stderr, "lumora: " + error + "\n\n" + parser.helpText());
        exitStatus = 2;
        return StartChoice::Exit;
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        Print(stdout, parser.helpText());
        exitStatus = 0;
        return StartChoice::Exit;
    }
    if (parser.isSet(version) || parser.isSet(versionToo)) {
        Print(stdout, QString("lumora %1\n").arg(LUMORA_VERSION));
        exitStatus = 0;
        return StartChoice::Exit;
    }
    return StartChoice::RunWindow;
}
