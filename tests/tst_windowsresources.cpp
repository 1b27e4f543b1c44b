// The Windows resources of kestrelune.exe, compiled by the MinGW resource compiler into
// a .res file as a Windows build would, then read back: the icon group, the version
// block and the manifest.
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

const QString resourceFolder = QStringLiteral(KESTRELUNE_SOURCE_DIR "/resources/windows");

// The standard Windows numeric resource types that the tests look for; they are compared against
// ResourceId::number of each entry's type.
enum ResourceType { Icon = 3, GroupIcon = 14, Version = 16, Manifest = 24 };

// A type or name is either a number or an upper-case string.
struct ResourceId
{
    // -1 means the id is given as text, held in `text`; a numeric id leaves `text` empty.
    // operator== needs both fields to match, so {1, ""} never matches a string name.
    int number = -1;
    QString text;
    bool operator==(const ResourceId &other) const { return number == other.number && text == other.text; }
};

struct Resource
{
    ResourceId type;
    ResourceId name;
    QByteArray data;
};

// Reads a little-endian value at byte offset `at`; past the end of the data it returns 0 instead,
// so truncated input reads as zeros.
quint16 word(const QByteArray &data, int at)
{
    return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + at) : 0;
}

quint32 dword(const QByteArray &data, int at)
{
    return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0;
}

int alignedTo4(int at)
{
    // Rounds up to the next multiple of 4, e.g. 13 becomes 16 and 16 stays 16.
    return (at + 3) & ~3;
}

// A zero-terminated UTF-16 string starting at `at`; `at` moves past the terminator.
QString utf16String(const QByteArray &data, int *at)
{
    QString text;
    // If the data ends without a terminator, the units read so far are returned and `at` stops
    // after the last whole unit.
    while (*at + 2 <= data.size()) {
        const quint16 unit = word(data, *at);
        *at += 2;
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

ResourceId readId(const QByteArray &data, int *at)
{
    // A value of 0xffff marks a numeric id: the next 16-bit word is the number and the field takes
    // 4 bytes. Anything else starts a zero-terminated UTF-16 string, and the next field follows
    // right after its terminator with no padding.
    if (word(data, *at) == 0xffff) {
        ResourceId id{word(data, *at + 2), QString()};
        *at += 4;
        return id;
    }
    return {-1, utf16String(data, at)};
}

// The .res format: one header and data after another, each on a 4-byte boundary;
// the first entry is an empty marker.
QVector<Resource> readResFile(const QByteArray &file)
{
    QVector<Resource> resources;
    int at = 0;
    while (at + 8 <= file.size()) {
        // Every header starts with the data size and then the header size. The header size counts
        // these 8 bytes plus the type and name fields, so the data begins at at + headerSize.
        const int dataSize = int(dword(file, at));
        const int headerSize = int(dword(file, at + 4));
        int field = at + 8;
        Resource resource;
        resource.type = readId(file, &field);
        resource.name = readId(file, &field);
        resource.data = file.mid(at + headerSize, dataSize);
        // Drops only the leading marker, which has zero data and type number 0; an entry with zero
        // data but a real type is kept.
        if (dataSize > 0 || resource.type.number != 0)
            resources.append(resource);
        // The next header starts at the aligned end of this entry's data, e.g. at 32 with header
        // 32 and data 6 ends at 70 and moves on to 72.
        at = alignedTo4(at + headerSize + dataSize);
    }
    return resources;
}

// Returns the first entry whose numeric type and exact name match, or nullptr. The pointer refers
// into `resources` and stays valid only while that vector is left unchanged.
const Resource *findResource(const QVector<Resource> &resources, int type, const ResourceId &name)
{
    for (const Resource &resource : resources) {
        if (resource.type.number == type && resource.name == name)
            return &resource;
    }
    return nullptr;
}

// One node of a VS_VERSIONINFO tree: key, value, children.
struct VersionNode
{
    QString key;
    QByteArray value;
    bool isText = false;
    QVector<VersionNode> children;
};

// A node starts with three 16-bit words: its total length, its value length and its type (1 for
// text). The key follows and is padded to 4 bytes, then the value, also padded. Child nodes fill
// the rest up to start + total length.
VersionNode readVersionNode(const QByteArray &data, int start)
{
    VersionNode node;
    const int end = start + word(data, start);
    const int valueLength = word(data, start + 2);
    node.isText = word(data, start + 4) == 1;
    int at = start + 6;
    node.key = utf16String(data, &at);
    at = alignedTo4(at);
    // A text value counts UTF-16 units, a binary one bytes.
    const int valueBytes = node.isText ? valueLength * 2 : valueLength;
    node.value = data.mid(at, valueBytes);
    at = alignedTo4(at + valueBytes);
    // A child needs at least its 6-byte header. A zero length would never move `at` forward, so it
    // ends the loop.
    while (at + 6 <= end) {
        const int childLength = word(data, at);
        if (childLength == 0)
            break;
        node.children.append(readVersionNode(data, at));
        at = alignedTo4(at + childLength);
    }
    return node;
}

QString textValue(const VersionNode &node)
{
    QString text;
    for (int at = 0; at + 2 <= node.value.size(); at += 2)
        text += QChar(word(node.value, at));
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

} // namespace

class TestWindowsResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsIconVersionAndManifestOnly();
    void iconGroupHoldsSevenPngSizes();
    void versionBlockNumbers();
    void versionString_data();
    void versionString();
    void manifestAsksForCallerRightsAndCommonControls6();

private:
    // Filled once by initTestCase and only read by the tests after it, together with `version`.
    QVector<Resource> resources;
    VersionNode version;
};

// Compiles the .res once for every test. When windres is missing, QSKIP here skips the whole test
// case.
void TestWindowsResources::initTestCase()
{
    const QString windres = QStandardPaths::findExecutable(QStringLiteral("i686-w64-mingw32-windres"));
    if (windres.isEmpty())
        QSKIP("i686-w64-mingw32-windres is not installed (Debian package binutils-mingw-w64-i686)");
    // Without the MinGW compiler, the host's C preprocessor reads the script.
    const QString preprocessor = QStandardPaths::findExecutable(QStringLiteral("cpp"));
    QVERIFY2(!preprocessor.isEmpty(), "no C preprocessor (cpp) for the resource compiler");

    QTemporaryDir output;
    QVERIFY(output.isValid());
    const QString resFile = output.filePath(QStringLiteral("kestrelune.res"));
    QProcess windresProcess;
    // The working folder is the resource folder, so the relative --input resolves there.
    windresProcess.setWorkingDirectory(resourceFolder);
    // -xc makes cpp read the .rc script as C source, and RC_INVOKED is defined for the script's
    // own checks.
    windresProcess.start(windres, {QStringLiteral("--preprocessor=") + preprocessor,
                                   QStringLiteral("--preprocessor-arg=-xc"),
                                   QStringLiteral("--preprocessor-arg=-DRC_INVOKED"),
                                   QStringLiteral("--output-format=res"),
                                   QStringLiteral("--input=kestrelune.rc"),
                                   QStringLiteral("--output=") + resFile});
    QVERIFY(windresProcess.waitForFinished(60000));
    // On a failed run, the compiler's standard error becomes the failure message.
    QVERIFY2(windresProcess.exitStatus() == QProcess::NormalExit && windresProcess.exitCode() == 0,
             windresProcess.readAllStandardError().constData());

    QFile file(resFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    resources = readResFile(file.readAll());

    // The version block must have numeric name 1. It is parsed once into `version` for
    // versionBlockNumbers and versionString.
    const Resource *versionResource = findResource(resources, Version, {1, QString()});
    QVERIFY2(versionResource, "no version block");
    version = readVersionNode(versionResource->data, 0);
}

void TestWindowsResources::holdsIconVersionAndManifestOnly()
{
    QMap<int, int> countByType;
    for (const Resource &resource : resources)
        ++countByType[resource.type.number];
    // Requires exactly these types and counts: any other resource type, or one icon more or fewer,
    // fails.
    const QMap<int, int> expected{{Icon, 7}, {GroupIcon, 1}, {Version, 1}, {Manifest, 1}};
    QCOMPARE(countByType, expected);
}

void TestWindowsResources::iconGroupHoldsSevenPngSizes()
{
    const Resource *group = findResource(resources, GroupIcon, {-1, QStringLiteral("IDI_ICON1")});
    QVERIFY2(group, "no icon group named IDI_ICON1");
    const QByteArray &directory = group->data;
    // The directory holds a zero word, the type, the count and then 14-byte entries, so its size
    // must be exactly 6 + 14 × count, which is 104 bytes for seven icons.
    QCOMPARE(word(directory, 0), quint16(0));
    QCOMPARE(word(directory, 2), quint16(1)); // icons, not cursors
    const int count = word(directory, 4);
    QCOMPARE(directory.size(), 6 + 14 * count);

    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const int entry = 6 + 14 * i;
        // A width or height byte of 0 stands for 256, so the largest icon stores 0 there.
        const int width = quint8(directory.at(entry)) ? quint8(directory.at(entry)) : 256;
        const int height = quint8(directory.at(entry + 1)) ? quint8(directory.at(entry + 1)) : 256;
        QCOMPARE(height, width);
        QCOMPARE(word(directory, entry + 4), quint16(1));  // planes
        QCOMPARE(word(directory, entry + 6), quint16(32)); // bits per pixel
        // Each entry gives the byte size and the id of its icon resource; the icon found under
        // that id must have exactly that size.
        const quint32 bytes = dword(directory, entry + 8);
        const int id = word(directory, entry + 12);

        const Resource *icon = findResource(resources, Icon, {id, QString()});
        QVERIFY2(icon, qPrintable(QStringLiteral("icon %1 of the group is missing").arg(id)));
        QCOMPARE(quint32(icon->data.size()), bytes);
        QVERIFY2(icon->data.startsWith("\x89PNG\r\n\x1a\n"), qPrintable(QStringLiteral("%1 px not PNG").arg(width)));
        const QImage image = QImage::fromData(icon->data, "PNG");
        QCOMPARE(image.size(), QSize(width, width));
        QVERIFY(image.hasAlphaChannel());
        sizes << width;
    }
    // The sizes must also appear in the group in this ascending order.
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}

void TestWindowsResources::versionBlockNumbers()
{
    QCOMPARE(version.key, QStringLiteral("VS_VERSION_INFO"));
    const QByteArray &fixed = version.value;
    // The fixed part must be exactly 52 bytes, thirteen dwords, and its first dword must be the
    // structure's signature.
    QCOMPARE(fixed.size(), 52);
    QCOMPARE(dword(fixed, 0), quint32(0xfeef04bd));
    QCOMPARE(dword(fixed, 8), quint32(0));  // file version 0.0
    QCOMPARE(dword(fixed, 12), quint32(0)); // file version .0.0
    QCOMPARE(dword(fixed, 16), quint32(0)); // product version 0.0
    QCOMPARE(dword(fixed, 20), quint32(0)); // product version .0.0
    QCOMPARE(dword(fixed, 28), quint32(0)); // flags: no debug, pre-release or patched build
    QCOMPARE(dword(fixed, 32), quint32(0x40004)); // Windows NT, 32-bit
    QCOMPARE(dword(fixed, 36), quint32(1));       // an application
}

void TestWindowsResources::versionString_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Empty values still have to be present as keys, since versionString checks that each key
    // exists before comparing values.
    QTest::newRow("CompanyName") << "CompanyName" << "";
    QTest::newRow("FileDescription") << "FileDescription" << "";
    QTest::newRow("LegalCopyright") << "LegalCopyright" << "";
    QTest::newRow("FileVersion") << "FileVersion" << "0.0.0.0";
    QTest::newRow("ProductVersion") << "ProductVersion" << "0.0.0.0";
    QTest::newRow("ProductName") << "ProductName" << "kestrelune.exe";
    QTest::newRow("OriginalFilename") << "OriginalFilename" << "kestrelune.exe";
    QTest::newRow("InternalName") << "InternalName" << "kestrelune.exe";
}

void TestWindowsResources::versionString()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    QMap<QString, QString> strings;
    // Only StringFileInfo children are read, and every table under them must use the 040904b0 key.
    // When a key repeats, the later entry overwrites the earlier one in the map.
    for (const VersionNode &info : version.children) {
        if (info.key != QLatin1String("StringFileInfo"))
            continue;
        for (const VersionNode &table : info.children) {
            QCOMPARE(table.key, QStringLiteral("040904b0")); // U.S. English, UTF-16
            for (const VersionNode &entry : table.children)
                strings.insert(entry.key, textValue(entry));
        }
    }
    QVERIFY2(strings.contains(key), qPrintable(key + QStringLiteral(" is missing")));
    QCOMPARE(strings.value(key), value);
}

void TestWindowsResources::manifestAsksForCallerRightsAndCommonControls6()
{
    const Resource *manifest = findResource(resources, Manifest, {1, QString()});
    QVERIFY2(manifest, "no manifest with the id 1");

    QMap<QString, QString> executionLevel;
    QMap<QString, QString> commonControls;
    // Both maps keep the attributes of the last matching element. A missing element leaves its map
    // empty, so its compares below fail on empty values.
    QXmlStreamReader xml(manifest->data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QMap<QString, QString> attributes;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            attributes.insert(attribute.name().toString(), attribute.value().toString());
        // name() is the element's local name, so a namespace prefix on the element does not stop
        // the match.
        if (xml.name() == QLatin1String("requestedExecutionLevel"))
            executionLevel = attributes;
        else if (xml.name() == QLatin1String("assemblyIdentity")
                 && attributes.value(QStringLiteral("name")) == QLatin1String("Microsoft.Windows.Common-Controls"))
            commonControls = attributes;
    }
    // A malformed manifest ends the loop early; this check reports why instead of letting the
    // compares fail on empty maps.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(executionLevel.value(QStringLiteral("level")), QStringLiteral("asInvoker"));
    QCOMPARE(executionLevel.value(QStringLiteral("uiAccess")), QStringLiteral("false"));
    QCOMPARE(commonControls.value(QStringLiteral("version")), QStringLiteral("6.0.0.0"));
    QCOMPARE(commonControls.value(QStringLiteral("type")), QStringLiteral("win32"));
    QCOMPARE(commonControls.value(QStringLiteral("publicKeyToken")), QStringLiteral("6595b64144ccf1df"));
}

QTEST_MAIN(TestWindowsResources)
#include "tst_windowsresources.moc"
