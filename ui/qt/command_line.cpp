#include "ui/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "platform/translations.h"
#include "ui/qt/toolkit_translations.h"

namespace {

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

const char* const kToolkitOptionsHelp = CatalogText(
    "The toolkit's options, for the window:\n"
    "  -platform NAME[:OPTIONS]  The window system plugin: xcb, wayland, offscreen.\n"
    "  -platformtheme NAME       The desktop theme plugin.\n"
    "  -platformpluginpath PATH  Where to look for platform plugins.\n"
    "  -plugin NAME              An input plugin to load.\n"
    "  -display DISPLAY          The X display to use.\n"
    "  -geometry GEOMETRY, -qwindowgeometry GEOMETRY\n"
    "                            Where the window opens (its size is its own).\n"
    "  -qwindowtitle TITLE, -qwindowicon FILE\n"
    "                            The window's title and icon.\n"
    "  -style NAME, -stylesheet FILE\n"
    "                            The widget style, and a style sheet over the program's.\n"
    "  -reverse                  Lay the window out right to left.\n"
    "  -session ID               The session to restore.\n"
    "  -nograb, -dograb, -sync   X11 debugging aids.\n");

// The toolkit's own options, which the window's application takes from the
// command line after this reading: accepted here, and left to it. The list
// is Qt's for QGuiApplication and QApplication, X11's two included.
void AcceptToolkitOptions(QCommandLineParser& parser)
{
    for (const char* withValue :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
          "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger"}) {
        QCommandLineOption option(withValue, QString(), "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* flag : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(flag);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

StartChoice ReadCommandLine(int argc, char** argv, int& exitStatus)
{
    // A core application alone: no display is needed to print the usage.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName("lumora");
    QCoreApplication::setApplicationVersion(LUMORA_VERSION);
    // Before the parser names its own options: the usage and its errors are
    // in the user's language too.
    LoadToolkitTranslations(core);
    QCommandLineParser parser;
    // "-platform xcb" as the toolkit writes its options, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AcceptToolkitOptions(parser);
    parser.setApplicationDescription(QString::fromUtf8(
        Translate("Varnel Lumora Utility: finds the storage devices on the local networks, lists them,\n"
                  "changes their IP settings, maps their volumes to drive letters and opens their web\n"
                  "interface. A plain start opens the window and searches every local network.")));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // -V as the companion takes it, beside Qt's -v.
    QCommandLineOption versionToo("V");
    versionToo.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(versionToo);

    if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString error =
            parser.errorText().isEmpty()
                ? QString::fromStdString(TranslateFilled("unexpected argument '{1}'",
                                                         {parser.positionalArguments().first().toStdString()}))
                : parser.errorText();
        Print(stderr, "lumora: " + error + "\n\n" + parser.helpText());
        exitStatus = 2;
        return StartChoice::Exit;
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        const QString toolkitHelp = "\n" + QString::fromUtf8(Translate(kToolkitOptionsHelp));
        Print(stdout, parser.helpText() + (parser.isSet("help-all") ? toolkitHelp : QString()));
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
