// The launcher run unattended with "--tessaly-review", as a process, in every way its
// output folder can be given and fail. The runs take seconds each, so they are all
// started at once and each test looks at the one it is about.
#include "launcherprocess.h"

#include <QtTest>

namespace {

// Name of the environment variable that carries the output folder; prepare removes it from every
// run and sets it again only when a non-null output is given.
const QString outputVariable = QStringLiteral("TESSALY_REVIEW_OUTPUT");

// The 24 frame names a full review writes, zero-padded to three digits: i = 7 gives
// "frame-007.png" and i = 23 gives "frame-023.png", so name order and frame order agree.
QStringList frameNames()
{
    QStringList names;
    for (int i = 0; i < 24; ++i)
        names << QStringLiteral("frame-%1.png").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// Takes the list by value so a temporary built with << can be sorted and compared in one
// expression, as the folder checks below do.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Names directly inside the folder, sorted by name so they compare against sorted expected lists;
// System is set so entries such as a link to a device file are listed too. A missing folder gives
// an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// Every path under the folder, relative to it, folders included.
QStringList tree(const QString &folder)
{
    QStringList paths;
    // The iterator's order is not fixed, so the relative paths are sorted before they are
    // returned.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    return sorted(paths);
}

// An unreadable or missing file gives an empty array, so the content checks fail on it instead of
// the test stopping here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One launcher process in a folder of its own, which is also its current directory.
struct Run
{
    // Removed with its contents when the Run is destroyed, so every run starts in an empty folder.
    QTemporaryDir home;
    LauncherProcess process;
    // Stays -1 until initTestCase records the finished process's code.
    int exitCode = -1;
    // Standard output and standard error, read once the process has finished.
    QByteArray output;
    QByteArray errors;

    QString path(const QString &relative) const { return home.filePath(relative); }
};

} // namespace

class tst_ReviewRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void aloneWritesFramesAndReport();
    void everyRunPrintsNothing();
    void reportFormat();
    void reportContents();
    void defaultFolderIsUnderCurrentDirectory();
    void relativeFolder();
    void trailingSeparator();
    void existingFolderIsReused();
    void folderThatCannotBeMadeEndsWithThree();
    void reportThatCannotBeOpenedEndsWithFour();
    void reportThatCannotBeWrittenEndsWithFour();
    void withSnapshotReviewNeverBegins();
    void withAnimationCheckReviewIsCutShort();
    void lookalikeOptionsStartNoReview_data();
    void lookalikeOptionsStartNoReview();

private:
    // Prepares a run. A null output leaves the variable unset; "{home}" in it stands for
    // the run's own folder. setUp may put obstacles there before the launcher starts.
    void prepare(const QString &name, const QStringList &arguments, const QString &output,
                 const std::function<void(Run &)> &setUp = {});
    // at() throws when no run was prepared under that name, so each test's name must match a
    // prepare call exactly, including the option strings used as names for the lookalike rows.
    const Run &finished(const QString &name);

    // Runs are held by pointer because neither the temporary folder nor the process can be copied
    // or moved, and each Run must stay at one address while its process runs.
    std::map<QString, std::unique_ptr<Run>> runs;
};

void tst_ReviewRun::prepare(const QString &name, const QStringList &arguments, const QString &output,
                            const std::function<void(Run &)> &setUp)
{
    // operator[] makes the entry on first use; preparing a name twice replaces and destroys the
    // earlier run.
    auto &run = runs[name];
    run = std::make_unique<Run>();
    QProcessEnvironment environment = run->process.processEnvironment();
    // Removed first so a value inherited through the environment cannot reach the runs that must
    // see no variable, such as "default" and the lookalikes.
    environment.remove(outputVariable);
    if (!output.isNull())
        environment.insert(outputVariable, QString(output).replace(QStringLiteral("{home}"), run->home.path()));
    run->process.setProcessEnvironment(environment);
    // The run's own folder is its current directory, so relative and default output folders land
    // inside it, where relativeFolder and defaultFolderIsUnderCurrentDirectory look.
    run->process.setWorkingDirectory(run->home.path());
    run->process.setArguments(arguments);
    // setUp runs after configuration but before any process starts, so its obstacles already exist
    // when the launcher looks at the folder.
    if (setUp)
        setUp(*run);
}

const Run &tst_ReviewRun::finished(const QString &name)
{
    return *runs.at(name);
}

void tst_ReviewRun::initTestCase()
{
    const QStringList review = {QStringLiteral("--tessaly-review")};
    // Creates or truncates the file and checks that every byte of the content was written.
    auto touch = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    };

    prepare("alone", review, "{home}/out");
    prepare("default", review, QString());
    prepare("relative", review, "some/where/out");
    prepare("trailing", review, "{home}/out/");
    prepare("reused", review, "{home}/out", [&](Run &run) {
        QVERIFY(QDir().mkpath(run.path("out")));
        // The old report is 100000 bytes, far longer than a real one, so any 'x' left after the
        // new report would show that the file was not truncated; the fake frame is not a picture,
        // so a readable 960x640 image proves it was overwritten.
        touch(run.path("out/runtime.json"), QByteArray(100000, 'x'));
        touch(run.path("out/frame-000.png"), "not a picture");
    });
    // An empty file called "blocker" stands where a folder is needed, so the output folder's
    // parent cannot be made.
    prepare("parent is a file", review, "{home}/blocker/out",
            [&](Run &run) { touch(run.path("blocker"), QByteArray()); });
    prepare("report is a folder", review, "{home}/out",
            [](Run &run) { QVERIFY(QDir().mkpath(run.path("out/runtime.json"))); });
    prepare("report on a full disk", review, "{home}/out", [](Run &run) {
        QVERIFY(QDir().mkpath(run.path("out")));
        // Through a link to /dev/full the report opens, but every write fails for lack of space,
        // which tells a failed write apart from a failed open.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), run.path("out/runtime.json")));
    });
    // The review option comes before --snapshot here and after --animation-check below, so both
    // positions are covered.
    prepare("with snapshot", review + QStringList{"--snapshot"}, "{home}/out");
    prepare("with animation check", QStringList{"--animation-check"} + review, "{home}/out");
    // Each lookalike option is also its run's name, matching the values of the rows in
    // lookalikeOptionsStartNoReview_data; --snapshot makes the run end on its own, and no output
    // variable is set.
    for (const QString &option : {QStringLiteral("--Tessaly-Review"), QStringLiteral("--tessaly-review=1"),
                                  QStringLiteral("tessaly-review")})
        prepare(option, {option, QStringLiteral("--snapshot")}, QString());

    // Every process is started before any is waited on, so the runs overlap and the whole set
    // takes about as long as the slowest one.
    for (auto &entry : runs)
        entry.second->process.start();
    for (auto &entry : runs) {
        Run &run = *entry.second;
        // Each wait is allowed two minutes; the run's name goes into the failure message so it is
        // clear which run hung or crashed.
        QVERIFY2(run.process.waitForFinished(120000), qPrintable(entry.first));
        QVERIFY2(run.process.exitStatus() == QProcess::NormalExit, qPrintable(entry.first));
        run.exitCode = run.process.exitCode();
        run.output = run.process.readAllStandardOutput();
        run.errors = run.process.readAllStandardError();
    }
}

void tst_ReviewRun::aloneWritesFramesAndReport()
{
    const Run &run = finished("alone");
    QCOMPARE(run.exitCode, 0);
    // The home folder holds only "out", so nothing was written to the current directory.
    QCOMPARE(entries(run.home.path()), QStringList({"out"}));
    QCOMPARE(entries(run.path("out")),
             sorted(frameNames() << "runtime.json" << "snapshot.png" << "window-icon.png"));

    const QImage first(run.path("out/frame-000.png"));
    QCOMPARE(first.size(), QSize(960, 640));
    QVERIFY(first.hasAlphaChannel());
    // The snapshot must equal the first frame pixel for pixel.
    QCOMPARE(QImage(run.path("out/snapshot.png")), first);
    QCOMPARE(QImage(run.path("out/frame-023.png")).size(), QSize(960, 640));
    QCOMPARE(QImage(run.path("out/window-icon.png")).size(), QSize(64, 64));
}

// Covers every prepared run, the failing ones included.
void tst_ReviewRun::everyRunPrintsNothing()
{
    // Whatever the run comes to, its files and exit code are its only report.
    for (const auto &entry : runs) {
        QVERIFY2(entry.second->output.isEmpty(), qPrintable(entry.first));
        // The captured standard error text is added to the message so a failure shows what was
        // printed.
        QVERIFY2(entry.second->errors.isEmpty(), qPrintable(entry.first + QStringLiteral(": ")
                                                            + QString::fromLocal8Bit(entry.second->errors)));
    }
}

void tst_ReviewRun::reportFormat()
{
    const QByteArray json = readAll(finished("alone").path("out/runtime.json"));
    // The exact layout is pinned: four-space indentation, a newline after the closing brace and
    // empty arrays written over two lines.
    QVERIFY(json.startsWith("{\n    \"background_animated\": true,\n"));
    QVERIFY(json.endsWith("\n    \"window_icon\": true\n}\n"));
    QVERIFY(json.contains("\n    \"font_missing\": [\n    ],\n"));
    QVERIFY(json.contains("\n    \"visible_texts\": [\n        \"TIN TỨC\",\n"));
    QVERIFY(json.contains("\n    \"frames\": 24,\n"));
    // Vietnamese is written as UTF-8 characters, never as escapes.
    QVERIFY(json.contains("\"Bắt Đầu\""));
    QVERIFY(!json.contains("\\u"));

    QStringList keys;
    // MultilineOption lets "^" match at every line start, and exactly four spaces of indent pick
    // out top-level members only; the expected list is in alphabetical order, so keys must come
    // out sorted.
    QRegularExpression member(QStringLiteral("^    \"([^\"]+)\": "), QRegularExpression::MultilineOption);
    for (auto it = member.globalMatch(QString::fromUtf8(json)); it.hasNext();)
        keys << it.next().captured(1);
    QCOMPARE(keys, QStringList({"background_animated", "background_unique_frames", "font_families", "font_missing",
                                "font_ok", "frames", "news_ok", "news_snippet", "visible_texts", "window_icon"}));
}

void tst_ReviewRun::reportContents()
{
    const QJsonObject report = QJsonDocument::fromJson(readAll(finished("alone").path("out/runtime.json"))).object();
    // Ten members, the same count as the key list in reportFormat.
    QCOMPARE(report.size(), 10);
    QCOMPARE(report.value("frames"), QJsonValue(24));
    QCOMPARE(report.value("background_animated"), QJsonValue(true));
    const int unique = report.value("background_unique_frames").toInt();
    // At least two distinct background frames and at most one per frame, 24.
    QVERIFY2(unique >= 2 && unique <= 24, qPrintable(QString::number(unique)));
    QCOMPARE(report.value("font_ok"), QJsonValue(true));
    QCOMPARE(report.value("font_missing"), QJsonValue(QJsonArray()));
    QVERIFY(!report.value("font_families").toArray().isEmpty());
    QCOMPARE(report.value("news_ok"), QJsonValue(true));
    QCOMPARE(report.value("window_icon"), QJsonValue(true));

    // The update run was frozen while still connecting: it is frozen within a second.
    QStringList texts;
    for (const QJsonValue &text : report.value("visible_texts").toArray())
        texts << text.toString();
    QCOMPARE(texts.size(), 13);
    // The seventh text, the news body, is taken out because it is checked only by the items it
    // contains; the other twelve are compared in order.
    const QString news = texts.takeAt(6);
    QCOMPARE(texts, QStringList({QStringLiteral("TIN TỨC"), QStringLiteral("Đang kiểm tra phiên bản client"),
                                 QStringLiteral("Bắt Đầu"), QStringLiteral("Đang kết nối máy chủ cập nhật…"),
                                 QStringLiteral("Chạy Lại"), QStringLiteral("×"), QStringLiteral("−"),
                                 QStringLiteral("Auto Train"), QStringLiteral("CỬA SỔ GAME LỚN"),
                                 QStringLiteral("CỬA SỔ GAME NHỎ"), QStringLiteral("Cấu Hình"),
                                 QStringLiteral("Auto PK")}));
    for (const QString &item : {QStringLiteral("Khai mở tính năng Liên Đấu"),
                                QStringLiteral("Lịch Công Thành Chiến tuần này"),
                                QStringLiteral("Quà tặng tân thủ · Giftcode"),
                                QStringLiteral("Hướng dẫn tải và cài đặt"),
                                QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ")})
        QVERIFY2(news.contains(item), qUtf8Printable(news));
    // The snippet is the trimmed news text cut to its first 120 characters.
    QCOMPARE(report.value("news_snippet").toString(), news.trimmed().left(120));
}

void tst_ReviewRun::defaultFolderIsUnderCurrentDirectory()
{
    const Run &run = finished("default");
    QCOMPARE(run.exitCode, 0);
    // With no variable set, the reports go to a folder named "tessaly-review" inside the current
    // directory.
    QCOMPARE(entries(run.home.path()), QStringList({"tessaly-review"}));
    QVERIFY(QFileInfo(run.path("tessaly-review/runtime.json")).isFile());
    QVERIFY(QFileInfo(run.path("tessaly-review/frame-023.png")).isFile());
}

void tst_ReviewRun::relativeFolder()
{
    const Run &run = finished("relative");
    QCOMPARE(run.exitCode, 0);
    // Only "some" appears at the top level, so the intermediate folders "some" and "where" were
    // made as needed.
    QCOMPARE(entries(run.home.path()), QStringList({"some"}));
    QCOMPARE(entries(run.path("some/where/out")),
             sorted(frameNames() << "runtime.json" << "snapshot.png" << "window-icon.png"));
}

void tst_ReviewRun::trailingSeparator()
{
    const Run &run = finished("trailing");
    QCOMPARE(run.exitCode, 0);
    // The trailing separator leads to the same folder and the same files as in "alone".
    QCOMPARE(entries(run.path("out")),
             sorted(frameNames() << "runtime.json" << "snapshot.png" << "window-icon.png"));
}

void tst_ReviewRun::existingFolderIsReused()
{
    const Run &run = finished("reused");
    QCOMPARE(run.exitCode, 0);
    // Replaced completely: nothing of the longer old file is left behind.
    const QByteArray json = readAll(run.path("out/runtime.json"));
    QVERIFY(json.startsWith("{\n") && json.endsWith("\n}\n"));
    QVERIFY(!json.contains("xxx"));
    QCOMPARE(QJsonDocument::fromJson(json).object().value("frames"), QJsonValue(24));
    QCOMPARE(QImage(run.path("out/frame-000.png")).size(), QSize(960, 640));
}

// tree walks the whole home folder, so exit code 3 comes with nothing written anywhere and the
// blocking file left empty and in place.
void tst_ReviewRun::folderThatCannotBeMadeEndsWithThree()
{
    const Run &run = finished("parent is a file");
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(tree(run.home.path()), QStringList({"blocker"}));
    QCOMPARE(QFileInfo(run.path("blocker")).size(), 0);
}

void tst_ReviewRun::reportThatCannotBeOpenedEndsWithFour()
{
    const Run &run = finished("report is a folder");
    // Exit code 4 comes after all frames and pictures are written; tree recurses, so it also shows
    // that the folder at the report's path stayed empty.
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(tree(run.path("out")),
             sorted(frameNames() << "runtime.json" << "snapshot.png" << "window-icon.png"));
    QVERIFY(QFileInfo(run.path("out/runtime.json")).isDir());
}

void tst_ReviewRun::reportThatCannotBeWrittenEndsWithFour()
{
    // The file opens, but not one byte of the report reaches a disk: that is no success.
    const Run &run = finished("report on a full disk");
    // The report link is still listed, but a report that could not be written gives exit code 4
    // like one that could not be opened.
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(entries(run.path("out")),
             sorted(frameNames() << "runtime.json" << "snapshot.png" << "window-icon.png"));
}

void tst_ReviewRun::withSnapshotReviewNeverBegins()
{
    const Run &run = finished("with snapshot");
    QCOMPARE(run.exitCode, 0);
    // The snapshot is written to the current directory and ends the run, while "out" exists but is
    // empty: the folder is made before anything is written into it.
    QCOMPARE(entries(run.home.path()), QStringList({"KESTRELUNE_demo_ver_1.png", "out"}));
    QVERIFY(QFileInfo(run.path("out")).isDir());
    QCOMPARE(entries(run.path("out")), QStringList());
}

void tst_ReviewRun::withAnimationCheckReviewIsCutShort()
{
    const Run &run = finished("with animation check");
    QCOMPARE(run.exitCode, 0);
    // The animation pictures go to the current directory, and the review leaves only part of its
    // output in "out".
    QCOMPARE(entries(run.home.path()), QStringList({"animation_0.png", "animation_1.png", "out"}));
    const QStringList written = entries(run.path("out"));
    QVERIFY2(written.contains("snapshot.png"), qPrintable(written.join(' ')));
    QVERIFY(written.contains("frame-000.png"));
    QVERIFY(!written.contains("runtime.json"));
    QVERIFY(!written.contains("window-icon.png"));
    QVERIFY(!written.contains("frame-023.png"));
    // Besides the snapshot, only names from the frame list are allowed in the folder.
    for (const QString &name : written)
        QVERIFY2(name == "snapshot.png" || frameNames().contains(name), qPrintable(name));
}

void tst_ReviewRun::lookalikeOptionsStartNoReview_data()
{
    QTest::addColumn<QString>("option");

    // The row values are also the names of the runs prepared in initTestCase.
    QTest::newRow("other letter case") << "--Tessaly-Review";
    QTest::newRow("with a value") << "--tessaly-review=1";
    QTest::newRow("without dashes") << "tessaly-review";
}

void tst_ReviewRun::lookalikeOptionsStartNoReview()
{
    QFETCH(QString, option);

    // A review would have made its default folder before the snapshot ended the run.
    const Run &run = finished(option);
    QCOMPARE(run.exitCode, 0);
    // Only the snapshot appears, with no default review folder beside it.
    QCOMPARE(entries(run.home.path()), QStringList({"KESTRELUNE_demo_ver_1.png"}));
}

QTEST_MAIN(tst_ReviewRun)
#include "tst_reviewrun.moc"
