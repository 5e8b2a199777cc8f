#include "workbench/application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "io/failure.h"
#include "io/output_file.h"
#include "workbench/language.h"
#include "workbench/main_window.h"
#include "workbench/report.h"
#include "version.h"

namespace velmora::workbench {
namespace {

void printError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}

// --lang zh|en, read before the application exists so that its words are
// chosen once; nothing where it is not given.
std::optional<Language> languageArgument(int argc, char* argv[])
{
    for (int k = 1; k + 1 < argc; ++k)
        if (std::string_view(argv[k]) == "--lang") {
            const std::string_view v(argv[k + 1]);
            if (v == "en") return Language::English;
            if (v == "zh") return Language::Chinese;
        }
    return std::nullopt;
}

bool wantsReport(int argc, char* argv[])
{
    for (int k = 1; k < argc; ++k)
        if (std::string_view(argv[k]) == "--report" || std::string_view(argv[k]).starts_with("--report=")) return true;
    return false;
}

}  // namespace

void prepareApplication(QApplication& app)
{
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("workbench"));
    QApplication::setApplicationVersion(QString::fromUtf8(VERSION.data(), static_cast<int>(VERSION.size())));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora-workbench/velmora-workbench.svg")));
    const QString family = reportFontFamily();
    if (!family.isEmpty()) {
        QFont f = QApplication::font();
        f.setFamilies({QStringLiteral("DejaVu Sans"), family});
        QApplication::setFont(f);
    }
    installTranslation(app, uiLanguage());
}

int writeReportFile(const QString& studyPath, const QString& out)
{
    // refused before the study is even read: the report over the study (./s.velmora, a link to it) would replace it
    try {
        io::checkFilesDistinct({{"--report", QFile::encodeName(out).toStdString(), false},
                                {{}, QFile::encodeName(studyPath).toStdString(), true}});
    } catch (const io::Failure& f) {
        printError(QString::fromStdString(f.message(uiLanguage())));
        return 2;
    }
    const StudyRead read = readStudyFile(studyPath.toStdString());
    if (read.problem) {
        printError(QString::fromStdString(read.problem.message(uiLanguage())));
        return 1;
    }
    MainWindow window;
    window.setNotifier([](const QString&) {});
    ReportBuilder report(uiLanguage());
    if (const StudyProblem problem = window.buildReport(report, read.study)) {
        printError(QString::fromStdString(problem.message(uiLanguage())));
        return 1;
    }
    QString error;
    if (!report.writePdf(out, &error)) {
        printError(error);
        return 1;
    }
    return 0;
}

int runWorkbench(int argc, char* argv[])
{
    const bool report = wantsReport(argc, argv);
    // a report needs no screen
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    setUiLanguage(languageArgument(argc, argv).value_or(systemLanguage()));

    QApplication app(argc, argv);
    prepareApplication(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QObject::tr("Velmora 工作台：明渠水力计算"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption reportOption(QStringLiteral("report"), QObject::tr("不开窗口，把研究的计算书写入 PDF 文件"),
                                          QStringLiteral("OUT.pdf"));
    const QCommandLineOption langOption(QStringLiteral("lang"), QObject::tr("界面语言：zh 或 en"), QStringLiteral("zh|en"));
    parser.addOption(reportOption);
    parser.addOption(langOption);
    parser.addPositionalArgument(QStringLiteral("study"), QObject::tr("要打开的研究文件 (.velmora)"));
    if (!parser.parse(QApplication::arguments())) {
        printError(errorMessage(ErrorKind::UsageError, parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(langOption) && parser.value(langOption) != QStringLiteral("zh") &&
        parser.value(langOption) != QStringLiteral("en")) {
        printError(errorMessage(ErrorKind::UsageError, QStringLiteral("--lang ") + parser.value(langOption)));
        return 2;
    }
    if (parser.isSet(reportOption)) {
        if (positional.size() != 1 || parser.value(reportOption).isEmpty()) {
            printError(errorMessage(ErrorKind::UsageError, QStringLiteral("--report OUT.pdf STUDY.velmora")));
            return 2;
        }
        return writeReportFile(positional.front(), parser.value(reportOption));
    }
    if (positional.size() > 1) {
        printError(errorMessage(ErrorKind::UsageError, positional.join(QLatin1Char(' '))));
        return 2;
    }

    MainWindow window;
    window.show();
    if (!positional.isEmpty()) window.openStudy(positional.front());
    return QApplication::exec();
}

}  // namespace velmora::workbench
