// The compiled-in resource collections: what they hold, how it is stored, and when it
// can be reached. The test has its own main so that it can look before the
// application object exists and after it is gone.
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QResource>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Every file the program opens by its resource path.
const QStringList programResources = {
    QStringLiteral(":/data/Res/Icon.png"),
    QStringLiteral(":/data/Res/UI_MARROWGATE_NET/Philosopher-Bold.otf"),
    QStringLiteral(":/data/Res/UI_MARROWGATE_NET/FzTitleGameV2.ttf"),
    QStringLiteral(":/data/Res/UI_MARROWGATE_NET/TAHOMABD.TTF"),
    QStringLiteral(":/kestrelune/background-v1.png"),
    QStringLiteral(":/theme/icon.png"),
};

QStringList openedBeforeApplication;

QStringList pathsThatOpen(const QStringList &paths)
{
    QStringList opened;
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            opened << path;
    }
    return opened;
}

struct CollectionEntry
{
    QString resourcePath;
    QString sourceFile;
};

// The entries of a collection file as rcc reads them: the prefix joined with the alias,
// or with the file name when there is no alias.
QVector<CollectionEntry> collectionEntries(const QString &collection)
{
    const QString folder = QStringLiteral(KESTRELUNE_SOURCE_DIR "/resources/");
    QFile file(folder + collection);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<CollectionEntry> entries;
    QString prefix;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            if (!prefix.endsWith(QLatin1Char('/')))
                prefix += QLatin1Char('/');
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString source = xml.readElementText();
            entries.append({QLatin1Char(':') + prefix + (alias.isEmpty() ? source : alias), folder + source});
        }
    }
    return entries;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void programResourceOpensBeforeApplication_data();
    void programResourceOpensBeforeApplication();
    void everyEntryIsStoredAsItsFile_data();
    void everyEntryIsStoredAsItsFile();
    void picturesNamedOnlyByStyleSheetsAreAbsent_data();
    void picturesNamedOnlyByStyleSheetsAreAbsent();
    void pathsAreCaseSensitive_data();
    void pathsAreCaseSensitive();
};

void TestResources::programResourceOpensBeforeApplication_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : programResources)
        QTest::newRow(qPrintable(path)) << path;
}

void TestResources::programResourceOpensBeforeApplication()
{
    QFETCH(QString, path);
    QVERIFY2(openedBeforeApplication.contains(path), "did not open before the application object existed");
}

void TestResources::everyEntryIsStoredAsItsFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sourceFile");
    for (const QString &collection : {QStringLiteral("kestrelune.qrc"), QStringLiteral("theme.qrc")}) {
        const QVector<CollectionEntry> entries = collectionEntries(collection);
        QVERIFY2(!entries.isEmpty(), qPrintable(collection + QStringLiteral(" lists no file")));
        for (const CollectionEntry &entry : entries)
            QTest::newRow(qPrintable(entry.resourcePath)) << entry.resourcePath << entry.sourceFile;
    }
}

void TestResources::everyEntryIsStoredAsItsFile()
{
    QFETCH(QString, path);
    QFETCH(QString, sourceFile);

    QFile source(sourceFile);
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(sourceFile));
    QFile compiledIn(path);
    QVERIFY(compiledIn.open(QIODevice::ReadOnly));
    QVERIFY(compiledIn.readAll() == source.readAll());

    // Stored as is: the bytes in the executable are the file's bytes, with no
    // compression to undo and one entry for every locale.
    const QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(resource.size(), source.size());
    const QResource vietnamese(path, QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    QCOMPARE(vietnamese.data(), resource.data());
}

void TestResources::picturesNamedOnlyByStyleSheetsAreAbsent_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"tia1.png", "tia2.png", "banquyen.png", "since.png"})
        QTest::newRow(name) << QStringLiteral(":/data/Res/UI_MARROWGATE_NET/") + QLatin1String(name);
}

void TestResources::picturesNamedOnlyByStyleSheetsAreAbsent()
{
    QFETCH(QString, path);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QResource(path).isValid());
    QFile file(path);
    QVERIFY(!file.open(QIODevice::ReadOnly));
}

void TestResources::pathsAreCaseSensitive_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("all lower case") << ":/data/res/ui_marrowgate_net/tahomabd.ttf";
    QTest::newRow("file name lower case") << ":/data/Res/UI_MARROWGATE_NET/tahomabd.ttf";
    QTest::newRow("suffix lower case") << ":/data/Res/UI_MARROWGATE_NET/TAHOMABD.ttf";
    QTest::newRow("folder lower case") << ":/data/Res/ui_marrowgate_net/TAHOMABD.TTF";
    QTest::newRow("title font upper case") << ":/data/Res/UI_MARROWGATE_NET/FZTITLEGAMEV2.TTF";
}

void TestResources::pathsAreCaseSensitive()
{
    QFETCH(QString, path);
    QVERIFY(!QFile::exists(path));
    QFile file(path);
    QVERIFY(!file.open(QIODevice::ReadOnly));
}

int main(int argc, char *argv[])
{
    // The collections register themselves before main; nothing here may need Qt's
    // application object to reach them.
    openedBeforeApplication = pathsThatOpen(programResources);

    int result = 0;
    {
        QCoreApplication app(argc, argv);
        TestResources test;
        result = QTest::qExec(&test, argc, argv);
    }

    // ... and they stay until main returns, after the application object is gone.
    if (pathsThatOpen(programResources) != openedBeforeApplication) {
        qCritical("FAIL: resources unreachable after the application object was destroyed");
        return result ? result : 1;
    }
    return result;
}

#include "tst_resources.moc"
