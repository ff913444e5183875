/*
 * Drives TBackupFile through backups and restores in a temporary folder and checks both the files
 * that come back and the bytes of the archive itself. Archives are read back by parse(), which
 * walks the layout with a Cursor and follows volume changes, so writer and reader are not tested
 * only against each other. Damaged or unusual archives are built by hand from int32(),
 * zlibStream(), chunkMark and the pieces of Crafted. init() gives every test function and data row
 * a new folder, which is the one piece of state they share. RecordingMessages stands in for the
 * message boxes: expected prompts are queued before the call and checked with done() after it.
 */
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "backup/core/archivenames.h"
#include "backup/core/dosdatetime.h"
#include "backup/core/tbackupfile.h"
#include "support/recordingmessages.h"

#include <zlib.h>

#include <sys/stat.h>

#include <functional>

namespace {

// The length is given because the mark ends in a zero byte: built from the literal alone, the
// array would stop at three bytes and every later field would be read one byte off.
const QByteArray chunkMark("EC2\0", 4);

// The same start value gives the same bytes, so a test can call this again to get the expected
// content instead of keeping it. The noise does not shrink under zlib, which makes full blocks of
// it end up stored raw, at a size known in advance.
QByteArray randomBytes(qsizetype size, quint32 start) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(start);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Text that compresses well. Lines are added until there is enough, then the last one is cut, so
// the result has exactly size bytes; for size 0 the loop does not run and the result is empty.
QByteArray textBytes(qsizetype size) {
    QByteArray bytes;
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "cliente " + QByteArray::number(line) + ";Rua das Flores, " +
                 QByteArray::number(line % 977) + ";SAO PAULO\r\n";
    bytes.truncate(size);
    return bytes;
}

// The default time has an even second, because the archive's time stamp counts in steps of two
// seconds and an odd one would come back changed. A failing check in here returns from this helper
// alone: the test is marked as failed, but its calling function goes on.
void writeFile(const QString& path, const QByteArray& bytes,
               const QDateTime& modified = QDateTime(QDate(2026, 11, 3), QTime(14, 25, 36))) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    // The bytes must reach the file before its time is set; a buffered write that happened
    // afterwards would move the modification time to the present.
    QVERIFY(file.flush());
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Tests that must tell them apart compare contents() or ask QFileInfo::exists().
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below folder, by relative path, with its bytes.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> out;
    // Hidden files are included so that a leftover temporary file with a leading dot makes a
    // comparison fail. Folders are not listed, so an empty one left behind has to be looked for
    // separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return out;
}

// Numbers in the archive are four bytes, lowest first, whatever the machine's own order: 12
// becomes 0C 00 00 00 and -300 becomes D4 FE FF FF.
QByteArray int32(qint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// compressBound() gives room for the worst case, so the output cannot run out of space. size goes
// in as the capacity and comes back as the stream's real length, to which the array is then cut.
QByteArray zlibStream(const QByteArray& data, int level = 1) {
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), level);
    out.resize(qsizetype(size));
    return out;
}

// The archive's layout read independently of the library: one entry per stored file, its
// chunks as lists of blocks (negative length for raw ones).
struct Parsed {
    // One stored block. length keeps the sign it has in the archive, and bytes holds what follows
    // it as stored, which for a positive length is still the zlib stream and not the data.
    struct Block {
        qint32 length = 0;
        QByteArray bytes;
    };
    // chunks has one list of blocks for each volume the file touches, so a file in a single volume
    // has one and a file continued twice has three. data is the plain content joined across them.
    struct Entry {
        QByteArray name;
        quint32 time = 0;
        QList<QList<Block>> chunks;
        QByteArray data;
    };
    QByteArray title;
    // The header's two numbers, kept as read and not checked by parse(); layout() compares them
    // with the entries that were found.
    qint32 total = 0;
    qint32 count = 0;
    QList<Entry> entries;
    // The size of each volume in the order read, the first archive file included, so its length is
    // also the number of volumes.
    QList<qint64> volumeSizes;
    // Becomes true when a zero name length was read and no byte follows it. An archive that simply
    // stops, or has something after its end, leaves it false.
    bool ended = false;
};

// A reading position over one volume's bytes. It keeps its own QByteArray, which shares the data
// by reference count, so parse() can load the next volume into its variable while the cursor still
// stands on the previous one.
class Cursor {
public:
    explicit Cursor(const QByteArray& bytes)
        : m_bytes(bytes) {}
    qint32 int32() {
        const qint32 v = qFromLittleEndian<qint32>(m_bytes.constData() + m_at);
        m_at += 4;
        return v;
    }
    // mid() returns fewer bytes when fewer are left, yet the position moves on by the full n. A
    // cut volume therefore puts it past the end, and atEnd() compares with >= for that reason.
    QByteArray take(qsizetype n) {
        const QByteArray out = m_bytes.mid(m_at, n);
        m_at += n;
        return out;
    }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    bool has(qsizetype n) const { return m_at + n <= m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// Reads one chunk: the mark, then blocks up to a zero length. Blocks are returned as stored, while
// their plain content is added to data, which the caller passes again for the next chunk of the
// same file.
QList<Parsed::Block> parseChunk(Cursor& in, QByteArray& data) {
    QList<Parsed::Block> blocks;
    if (in.take(4) != chunkMark) {
        // qFail() records the failure but does not leave the function, so the return after it is
        // needed to stop reading from a position that no longer means anything.
        QTest::qFail("chunk mark missing", __FILE__, __LINE__);
        return blocks;
    }
    for (;;) {
        const qint32 length = in.int32();
        if (length == 0)
            break;
        // The sign tells how the block is stored and the absolute value how long it is: -300 is
        // followed by 300 raw bytes, 300 by a zlib stream of 300 bytes.
        const QByteArray bytes = in.take(std::abs(length));
        blocks.append({length, bytes});
        if (length < 0) {
            data += bytes;
            continue;
        }
        // A block holds at most 16384 bytes of plain data. With exactly that much room,
        // uncompress() returns an error for a stream that expands further, so an oversized block
        // is caught here. size then gives the real length, which is smaller for a file's last
        // block.
        QByteArray inflated(16384, Qt::Uninitialized);
        uLongf size = 16384;
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(bytes.constData()),
                       uLong(bytes.size())) != Z_OK) {
            QTest::qFail("a block is not one zlib stream of at most 16384 bytes", __FILE__,
                         __LINE__);
            return blocks;
        }
        data += inflated.left(qsizetype(size));
    }
    return blocks;
}

// Reads a whole archive, following it from volume to volume. A broken layout is reported through
// qFail() and what was read up to there is returned, so callers also check ended before trusting
// that the archive was read to its end.
Parsed parse(const QString& archive) {
    Parsed parsed;
    int volume = 1;
    QByteArray bytes = readFile(archive);
    parsed.volumeSizes << bytes.size();
    Cursor in(bytes);
    // The header has the title with its length in front, then the total and the count. The inner
    // int32() moves the cursor past the length before take() starts, and each later field depends
    // on this order.
    parsed.title = in.take(in.int32());
    parsed.total = in.int32();
    parsed.count = in.int32();
    // Without four more bytes there can be no name length. Leaving the loop this way, and not
    // through the zero below, keeps ended false.
    while (in.has(4)) {
        const qint32 length = in.int32();
        if (length == 0) {
            parsed.ended = in.atEnd();
            break;
        }
        const QByteArray name = in.take(length);
        // A volume change stands where a name would be, for example length 12 and "NEXT:DISK002".
        // It must name the very next volume and be the last thing in the current one.
        if (name.startsWith("NEXT:DISK")) {
            ++volume;
            if (name != ArchiveNames::volumeChangeRecord(volume) || !in.atEnd()) {
                QTest::qFail("volume change record out of place", __FILE__, __LINE__);
                return parsed;
            }
            bytes = readFile(ArchiveNames::volumeName(archive, volume));
            parsed.volumeSizes << bytes.size();
            in = Cursor(bytes);
            // A following volume has no header and does not repeat the name or time: it starts
            // with a chunk mark and carries on the file that was open. Its blocks therefore become
            // another chunk of the last entry, and the loop then goes on reading in the new
            // volume.
            Parsed::Entry& entry = parsed.entries.last();
            entry.chunks << parseChunk(in, entry.data);
            continue;
        }
        Parsed::Entry entry;
        entry.name = name;
        entry.time = quint32(in.int32());
        entry.chunks << parseChunk(in, entry.data);
        parsed.entries << entry;
    }
    return parsed;
}

// A hand-made archive: the file list, a compressed text file and a raw binary file.
QByteArray listEntry(const QByteArray& lines) {
    // The list is stored like a file, under the nine-character name FILE:LIST, here with one
    // compressed block and the zero that ends the blocks. The mark starts at byte 17, after 4 + 9
    // + 4 bytes, which is where the rows that damage it cut.
    return int32(9) + "FILE:LIST" + int32(0x5B6372D2) + chunkMark +
           int32(zlibStream(lines).size()) + zlibStream(lines) + int32(0);
}

// The archive is kept in pieces so that a row can drop, shorten or replace one of them and leave
// the others valid. The members are initialised in the order they are declared, so listLines has
// to stay above list, which is built from it.
struct Crafted {
    // A header of 19 bytes: the title with its length, a total of 1000 and a count of 2. The total
    // does not match the 9000 and 300 bytes of the files, and the unchanged archive is still
    // expected to restore.
    QByteArray header = int32(7) + "Back-up" + int32(1000) + int32(2);
    // 1533244114 is the decimal form of 0x5B6372D2, the time stored with both entries, and the
    // sizes are those of the plain data, not of the compressed stream.
    QByteArray listLines =
        "c:\\dados\\a.txt\t1533244114=9000\r\nc:\\dados\\b.bin\t1533244114=300\r\n";
    QByteArray list = listEntry(listLines);
    // Name and content are separate pieces so that rows can put another length in front of the
    // name with textName.mid(4), or another mark in the content. text begins with the four-byte
    // time and the mark.
    QByteArray textName = int32(14) + "c:\\dados\\a.txt";
    QByteArray text = int32(0x5B6372D2) + chunkMark + int32(zlibStream(textBytes(9000)).size()) +
                      zlibStream(textBytes(9000)) + int32(0);
    // The second file is one raw block: the length -300, then the 300 bytes themselves. With it
    // the intact archive covers both ways of storing a block.
    QByteArray binary = int32(14) + "c:\\dados\\b.bin" + int32(0x5B6372D2) + chunkMark +
                        int32(-300) + randomBytes(300, 7) + int32(0);
    QByteArray end = int32(0);

    QByteArray bytes() const { return header + list + textName + text + binary + end; }
};

} // namespace

class TestTBackupFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTrip_data();
    void roundTrip();
    void layout();
    void threadsDoNotChangeArchive();
    void volumes();
    void fileEndingWhenVolumeFills();
    void volumeFullAtTheLimit();
    void missingVolume_data();
    void missingVolume();
    void hostileArchive_data();
    void hostileArchive();
    void unsafeNames_data();
    void unsafeNames();
    void restoreTargets_data();
    void restoreTargets();
    void restoreModes_data();
    void restoreModes();
    void staleJournalsAreRemoved();
    void existingCaseIsKept();
    void unfinishedBackupKeepsEarlierArchive_data();
    void unfinishedBackupKeepsEarlierArchive();
    void finishedBackupReplacesEarlierArchive();
    void ownFilesAreNeverArchived();
    void incompleteArchive_data();
    void incompleteArchive();
    void archiveEndingEarly();
    void errorsGoToHandlerOrBox();
    void streamRoundTrip();
    void fileMasks();
    void dosDateTime_data();
    void dosDateTime();

private:
    // Removes its folder and everything in it when it is destroyed or replaced, so tests need no
    // cleanup of their own.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

// Qt Test calls this before each test function and again before each of its data rows. Replacing
// m_dir deletes the previous folder, so no row finds files of another.
void TestTBackupFile::init() {
    // The usual umask: what the archive does not make private, every account could read.
    ::umask(022);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTBackupFile::roundTrip_data() {
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<TBackupFile::CompressionLevel>("level");

    // An empty file has no blocks at all, so it has to come back from its name and time alone.
    QTest::newRow("empty file") << QList<QByteArray>{QByteArray()}
                                << TBackupFile::CompressionLevel::clFastest;
    // 100000 bytes are six full blocks and one of 1696, so order and the shorter last block both
    // matter.
    QTest::newRow("text across several blocks")
        << QList<QByteArray>{textBytes(100000)} << TBackupFile::CompressionLevel::clFastest;
    QTest::newRow("incompressible")
        << QList<QByteArray>{randomBytes(70000, 1)} << TBackupFile::CompressionLevel::clFastest;
    // Exactly three blocks, with nothing left for a fourth: the end of the file falls on the edge
    // of a block.
    QTest::newRow("whole blocks only")
        << QList<QByteArray>{textBytes(3 * 16384)} << TBackupFile::CompressionLevel::clFastest;
    // One archive with the edge sizes side by side: 1 byte, none, one byte more than a block, and
    // a run of equal bytes that shrinks to almost nothing.
    QTest::newRow("many files, mixed")
        << QList<QByteArray>{textBytes(1), QByteArray(), randomBytes(16385, 2), textBytes(40000),
                             QByteArray(200000, 'z')}
        << TBackupFile::CompressionLevel::clDefault;
    QTest::newRow("no compression") << QList<QByteArray>{textBytes(50000), textBytes(10)}
                                    << TBackupFile::CompressionLevel::clNone;
    QTest::newRow("best compression")
        << QList<QByteArray>{textBytes(50000)} << TBackupFile::CompressionLevel::clMax;
}

// Backs up and restores with the same object, then compares names, bytes and times. The second of
// the time, 42, is even so that the archive's two-second steps can hold it.
void TestTBackupFile::roundTrip() {
    QFETCH(QList<QByteArray>, files);
    QFETCH(TBackupFile::CompressionLevel, level);
    const QDateTime modified(QDate(2025, 7, 9), QTime(8, 15, 42));
    for (int i = 0; i < files.size(); ++i)
        writeFile(path(QStringLiteral("dados/arquivo%1.db").arg(i)), files.at(i), modified);

    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setCompressionLevel(level);
    // This stores the list of files as an entry of its own. It is not a file of the user's, so
    // neither restoredCount() nor the restored folder may show it.
    archive.setSaveFileID(true);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("volta"))));

    QCOMPARE(archive.restoredCount(), files.size());
    // Comparing the two maps finds missing files and changed bytes as well as extra files. It also
    // shows that by default a file is restored directly in the destination, without the folders of
    // its stored name.
    QCOMPARE(contents(path(QStringLiteral("volta"))), contents(path(QStringLiteral("dados"))));
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(QFileInfo(path(QStringLiteral("volta/arquivo%1.db").arg(i))).lastModified(),
                 modified);
    QVERIFY(messages.shown().isEmpty());
}

// Checks the archive field by field with parse(), because a round trip would also pass if writer
// and reader shared the same mistake about the format.
void TestTBackupFile::layout() {
    const QByteArray text = textBytes(40000);
    const QByteArray noise = randomBytes(20000, 3);
    writeFile(path(QStringLiteral("dados/texto.db")), text);
    writeFile(path(QStringLiteral("dados/vazio.px")), QByteArray());
    writeFile(path(QStringLiteral("dados/ruido.mb")), noise);

    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setBackupTitle(QStringLiteral("Back-up"));
    archive.setCompressionLevel(TBackupFile::CompressionLevel::clFastest);
    archive.setSaveFileID(true);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));

    const Parsed parsed = parse(path(QStringLiteral("a.bck")));
    QVERIFY(parsed.ended);
    QCOMPARE(parsed.title, QByteArray("Back-up"));
    // The header counts the three files. The file list is one more entry, which makes four.
    QCOMPARE(parsed.count, 3);
    QCOMPARE(parsed.entries.size(), 4);

    const Parsed::Entry& list = parsed.entries.at(0);
    QCOMPARE(list.name, QByteArray("FILE:LIST"));
    QByteArray expectedList;
    // The header's total includes the list's own plain size, so the sum starts from it before the
    // files are added.
    qint64 total = list.data.size();
    for (int i = 1; i < parsed.entries.size(); ++i) {
        const Parsed::Entry& entry = parsed.entries.at(i);
        const QString source = QString::fromUtf8(entry.name);
        QVERIFY2(QFileInfo(source).isAbsolute(), entry.name.constData());
        QCOMPARE(entry.data, readFile(source));
        QCOMPARE(entry.time, DosDateTime::pack(QFileInfo(source).lastModified()));
        // Each line of the list is the name, a tab, the packed time, an equals sign and the plain
        // size. The lines are joined in the order of the entries, so the comparison below also
        // fixes that both orders agree.
        expectedList += entry.name + '\t' + QByteArray::number(entry.time) + '=' +
                        QByteArray::number(entry.data.size()) + "\r\n";
        total += entry.data.size();
    }
    QCOMPARE(list.data, expectedList);
    QCOMPARE(qint64(parsed.total), total);

    // Without a size limit there is a single volume, hence one chunk for each entry. The file list
    // passes through here too, but none of the names below match it, so its blocks are not looked
    // at.
    for (const Parsed::Entry& entry : parsed.entries) {
        const QString name = QFileInfo(QString::fromUtf8(entry.name)).fileName();
        QCOMPARE(entry.chunks.size(), 1);
        const QList<Parsed::Block>& blocks = entry.chunks.first();
        if (name == QLatin1String("vazio.px")) {
            QVERIFY(blocks.isEmpty());
        } else if (name == QLatin1String("ruido.mb")) {
            // 20000 bytes split into 16384 and 3616. The first block does not fit in 16384 bytes
            // once compressed, so it is stored as it is, with a negative length.
            QCOMPARE(blocks.size(), 2);
            QCOMPARE(blocks.at(0).length, -16384);
            // The rest fits in a block once compressed, even if it hardly shrinks.
            QVERIFY(blocks.at(1).length > 0);
        } else if (name == QLatin1String("texto.db")) {
            // 40000 bytes are two full blocks and one of 7232. As text, all three must be stored
            // compressed and smaller than a block.
            QCOMPARE(blocks.size(), 3);
            for (const Parsed::Block& block : blocks)
                QVERIFY(block.length > 0 && block.length < 16384);
        }
    }
}

// Blocks may be compressed by one thread or by seven, but the order they are written in and the
// points where volumes end must not depend on it. The size limit is set so that volume changes are
// part of what is compared.
void TestTBackupFile::threadsDoNotChangeArchive() {
    writeFile(path(QStringLiteral("dados/a.db")), textBytes(500000));
    writeFile(path(QStringLiteral("dados/b.db")), randomBytes(100000, 4));
    writeFile(path(QStringLiteral("dados/c.db")), QByteArray());
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setCompressionLevel(TBackupFile::CompressionLevel::clFastest);
    archive.setMaxSize(60000);
    archive.OnNeedDisk = [](int) { return true; };
    archive.setThreads(1);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("um.bck"))));
    archive.setThreads(7);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("sete.bck"))));

    QCOMPARE(readFile(path(QStringLiteral("sete.bck"))), readFile(path(QStringLiteral("um.bck"))));
    // Makes sure the archive really spread over several volumes; with one volume the loop below
    // would compare nothing.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("sete.003"))));
    for (int volume = 2;
         QFileInfo::exists(ArchiveNames::volumeName(path(QStringLiteral("um.bck")), volume));
         ++volume)
        QCOMPARE(readFile(ArchiveNames::volumeName(path(QStringLiteral("sete.bck")), volume)),
                 readFile(ArchiveNames::volumeName(path(QStringLiteral("um.bck")), volume)));
}

// With noise that does not shrink, two volumes of at most 1400000 bytes cannot hold 3000000, so a
// third is needed.
void TestTBackupFile::volumes() {
    const QByteArray noise = randomBytes(3000000, 5);
    writeFile(path(QStringLiteral("dados/grande.db")), noise);

    RecordingMessages messages;
    // Without an OnNeedDisk handler the prompts go through the messages object. Volume 1 needs no
    // prompt, so the first one asks for disk 2.
    messages.expect(QStringLiteral("Please insert disk 2 and click OK to continue."))
        .expect(QStringLiteral("Please insert disk 3 and click OK to continue."));
    TBackupFile archive(messages);
    archive.setMaxSize(1400000);
    archive.setSaveFileID(true);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    QVERIFY(messages.done());

    QVERIFY(QFileInfo::exists(path(QStringLiteral("a.002"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("a.003"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("a.004"))));
    const Parsed parsed = parse(path(QStringLiteral("a.bck")));
    QVERIFY(parsed.ended);
    QCOMPARE(parsed.volumeSizes.size(), 3);
    for (qint64 size : parsed.volumeSizes)
        QVERIFY2(size <= 1400000, qPrintable(QString::number(size)));
    // The last entry is the file itself, after the list. It has a chunk in each of the three
    // volumes, and their data must join without a gap or an overlap.
    QCOMPARE(parsed.entries.last().chunks.size(), 3);
    QCOMPARE(parsed.entries.last().data, noise);

    // Restoring asks for the same disks again, although the volumes are already in the folder. The
    // expectations used up by the backup have to be queued anew.
    messages.expect(QStringLiteral("Please insert disk 2 and click OK to continue."))
        .expect(QStringLiteral("Please insert disk 3 and click OK to continue."));
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("volta"))));
    QVERIFY(messages.done());
    QCOMPARE(readFile(path(QStringLiteral("volta/grande.db"))), noise);
}

// Covers the case where volume 1 is full just as the first file ends. The second file is still
// opened there, with an empty chunk, and all of its data goes to volume 2.
void TestTBackupFile::fileEndingWhenVolumeFills() {
    // Raw blocks have a known size, so the first file can be made to fill volume 1 exactly.
    const QByteArray first = randomBytes(3 * 16384, 6);
    const QByteArray second = randomBytes(1000, 8);
    writeFile(path(QStringLiteral("dados/a1.db")), first);
    writeFile(path(QStringLiteral("dados/a2.db")), second);
    const QByteArray firstName = ArchiveNames::encode(ArchiveNames::storedName(
        QFileInfo(path(QStringLiteral("dados/a1.db"))).absoluteFilePath()));
    // Title length, the one-byte title "T", total and count: 13 bytes. No file list is stored
    // here, so the first name follows directly.
    const qint64 header = 4 + 1 + 4 + 4;
    // After the header come the name with its length, the time, the mark and three raw blocks with
    // their lengths, 3 * 16388 = 49164 bytes. The zero that ends the blocks is left out, since it
    // is written after the volume has filled.
    const qint64 filled = header + 4 + firstName.size() + 4 + 4 + 3 * (4 + 16384);

    RecordingMessages messages;
    messages.expect(QStringLiteral("Please insert disk 2 and click OK to continue."));
    TBackupFile archive(messages);
    archive.setBackupTitle(QStringLiteral("T"));
    archive.setMaxSize(qint32(filled + TBackupFile::VolumeReserve));
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    QVERIFY(messages.done());

    const QByteArray volume1 = readFile(path(QStringLiteral("a.bck")));
    const QByteArray secondName = ArchiveNames::encode(ArchiveNames::storedName(
        QFileInfo(path(QStringLiteral("dados/a2.db"))).absoluteFilePath()));
    // In order, the additions are the zero ending the first file's blocks, then the second file's
    // name length, name, time, mark and closing zero, and last the length 12 with the 12 bytes of
    // the volume change record.
    QCOMPARE(volume1.size(), filled + 4 + 4 + secondName.size() + 4 + 4 + 4 + 4 + 12);
    QVERIFY(volume1.endsWith(
        QByteArray(int32(secondName.size()) + secondName +
                   int32(qint32(DosDateTime::pack(
                       QFileInfo(path(QStringLiteral("dados/a2.db"))).lastModified()))) +
                   chunkMark + int32(0) + int32(12) + "NEXT:DISK002")));
    // The new volume starts straight with the mark, with no header and no name in front of it.
    QVERIFY(readFile(path(QStringLiteral("a.002"))).startsWith(chunkMark));

    messages.expect(QStringLiteral("Please insert disk 2 and click OK to continue."));
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("volta"))));
    QCOMPARE(readFile(path(QStringLiteral("volta/a1.db"))), first);
    QCOMPARE(readFile(path(QStringLiteral("volta/a2.db"))), second);
}

void TestTBackupFile::volumeFullAtTheLimit() {
    // After three raw blocks volume 1 holds exactly MaxSize - 16484 bytes: it is full.
    const QByteArray data = randomBytes(4 * 16384, 12);
    writeFile(path(QStringLiteral("dados/a1.db")), data);
    const QByteArray name = ArchiveNames::encode(ArchiveNames::storedName(
        QFileInfo(path(QStringLiteral("dados/a1.db"))).absoluteFilePath()));
    // The leading 13 is the header with the one-byte title. The sum is the same as in
    // fileEndingWhenVolumeFills(), but here the file has a fourth block that must wait for the
    // next volume.
    const qint64 filled = 13 + 4 + name.size() + 4 + 4 + 3 * (4 + 16384);

    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setBackupTitle(QStringLiteral("T"));
    archive.setMaxSize(qint32(filled + TBackupFile::VolumeReserve));
    archive.OnNeedDisk = [](int) { return true; };
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));

    // Reaching the limit exactly counts as full. After the third block come just the zero ending
    // the chunk, the record's length and its 12 bytes; a test for "more than" in the writer would
    // put the fourth block here too.
    QCOMPARE(readFile(path(QStringLiteral("a.bck"))).size(), filled + 4 + 4 + 12);
    // Volume 2 in full: the mark, the fourth block stored raw, the zero that ends the file's
    // blocks and the zero that ends the archive.
    QCOMPARE(readFile(path(QStringLiteral("a.002"))),
             QByteArray(chunkMark + int32(-16384) + data.right(16384) + int32(0) + int32(0)));
}

void TestTBackupFile::missingVolume_data() {
    QTest::addColumn<bool>("appears");
    QTest::newRow("cancelled") << false;
    QTest::newRow("inserted on the second prompt") << true;
}

// Takes volume 2 away before the restore. Being asked again for the same disk must be possible,
// and giving up must leave the file at the destination as it was.
void TestTBackupFile::missingVolume() {
    QFETCH(bool, appears);
    const QByteArray noise = randomBytes(100000, 9);
    writeFile(path(QStringLiteral("dados/grande.db")), noise);
    writeFile(path(QStringLiteral("volta/grande.db")), "anterior");
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setMaxSize(50000);
    archive.OnNeedDisk = [](int) { return true; };
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    QVERIFY(QFile::rename(path(QStringLiteral("a.002")), path(QStringLiteral("fora.002"))));

    int asked = 0;
    archive.OnNeedDisk = [&](int disk) {
        // The first request for disk 2 is accepted although the file is missing, so a second
        // follows. There the volume is either put back, and the restore goes on, or still missing,
        // and the third request is refused.
        ++asked;
        if (disk == 2 && asked == 2 && appears)
            QFile::rename(path(QStringLiteral("fora.002")), path(QStringLiteral("a.002")));
        return disk != 2 || appears || asked < 3;
    };
    const bool restored =
        archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("volta")));
    QCOMPARE(restored, appears);
    QCOMPARE(readFile(path(QStringLiteral("volta/grande.db"))),
             appears ? noise : QByteArray("anterior"));
    // Hidden files are counted as well, so a partly written temporary file next to grande.db would
    // make this fail.
    QCOMPARE(QDir(path(QStringLiteral("volta"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A fault in the archive's structure is expected as text in fault() with no error code; one met
// while reading a file being restored is expected as an error code with no text. The row with
// neither is the archive that must restore.
void TestTBackupFile::hostileArchive_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TBackupFile::Error>("error");
    QTest::addColumn<QString>("fault");

    const Crafted c;
    const QString cannotRead = QStringLiteral("Cannot read archive");
    const QString invalid = QStringLiteral("Invalid archive type");
    const auto none = TBackupFile::Error::None;
    const auto fileError = TBackupFile::Error::CannotReadFile;
    const auto zlibError = TBackupFile::Error::CompressionError;
    const auto row = [](const char* name, const QByteArray& bytes, TBackupFile::Error error,
                        const QString& fault) { QTest::newRow(name) << bytes << error << fault; };

    row("intact", c.bytes(), none, QString());
    row("empty file", QByteArray(), none, cannotRead);
    // Nine bytes hold the title's length and five of its seven characters.
    row("cut in the header", c.header.left(9), none, cannotRead);
    row("negative title length", int32(-5) + c.bytes().mid(4), none, cannotRead);
    row("huge title length", int32(0x7FFFFFFF) + c.bytes().mid(4), none, cannotRead);
    // Both files are complete here and just the closing zero is missing. The restore must still
    // fail, since nothing shows that the archive had no more to give.
    row("no end of archive", c.bytes().chopped(4), none, cannotRead);
    // The 20 bytes cut off are the zero after the blocks and the last 16 bytes of the compressed
    // stream.
    row("cut inside a restored block",
        QByteArray(c.header + c.list + c.textName + c.text).chopped(20), fileError, QString());
    row("negative name length", c.header + c.list + int32(-14) + c.textName.mid(4) + c.text + c.end,
        none, cannotRead);
    row("huge name length", c.header + c.list + int32(0x7FFFFFF0) + c.textName.mid(4), none,
        cannotRead);
    // left(17) ends just before the mark and mid(20) starts at its fourth byte, so three letters
    // change and all lengths stay valid. The skipped list must have its mark checked too.
    row("bad mark in the skipped file list",
        c.header + c.list.left(17) + "XYZ" + c.list.mid(20) + c.textName + c.text + c.end, none,
        invalid);
    // mid(7) skips the four-byte time and the first three letters of the mark, keeping its zero
    // byte, so the file starts with "EC3" and a zero.
    row("bad mark in a restored file",
        c.header + c.list + c.textName + int32(0x5B6372D2) + "EC3" + c.text.mid(7) + c.end,
        fileError, QString());
    row("huge block length",
        c.header + c.list + c.textName + int32(0x5B6372D2) + chunkMark + int32(0x7FFFFFFF) + c.end,
        fileError, QString());
    // The one negative length whose positive value does not fit in 32 bits: negating -2147483648
    // overflows, so it has to be refused before it is turned into a size.
    row("most negative block length",
        c.header + c.list + c.textName + int32(0x5B6372D2) + chunkMark +
            int32(std::numeric_limits<qint32>::min()) + c.end,
        fileError, QString());
    // One byte above the block size, with all the announced bytes present. It is refused for its
    // length and not for missing data.
    row("raw block longer than a block",
        c.header + c.list + c.textName + int32(0x5B6372D2) + chunkMark + int32(-16385) +
            QByteArray(16385, 'r') + int32(0) + c.end,
        fileError, QString());
    // 20000 equal bytes make a very short stream. Its stored length is harmless, and the excess
    // over 16384 shows when it is inflated.
    const QByteArray bomb = zlibStream(QByteArray(20000, 'a'));
    row("stream inflating past a block",
        c.header + c.list + c.textName + int32(0x5B6372D2) + chunkMark + int32(bomb.size()) + bomb +
            int32(0) + c.end,
        zlibError, QString());
    QByteArray damaged = zlibStream(textBytes(9000));
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    row("damaged stream",
        c.header + c.list + c.textName + int32(0x5B6372D2) + chunkMark + int32(damaged.size()) +
            damaged + int32(0) + c.end,
        zlibError, QString());
    // The length covers the stream and the two extra bytes. The stream alone is valid, so the
    // block is refused because it does not end where its length says.
    const QByteArray trailing = zlibStream("abc") + "zz";
    row("bytes after the stream",
        c.header + c.list + c.textName + int32(0x5B6372D2) + chunkMark + int32(trailing.size()) +
            trailing + int32(0) + c.end,
        zlibError, QString());
    // A volume change continues the file that is open, and directly after the header there is
    // none.
    row("volume change before any entry", c.header + int32(12) + "NEXT:DISK002" + c.end, none,
        invalid);
    // From volume 1 the next must be 2. This row skips ahead, the next one would read the same
    // volume again, and the last has no number to read.
    row("volume change skipping a volume",
        c.header + c.list + c.textName + c.text + int32(12) + "NEXT:DISK003", none, invalid);
    row("volume change back to itself",
        c.header + c.list + c.textName + c.text + int32(12) + "NEXT:DISK001", none, invalid);
    row("volume change without digits",
        c.header + c.list + c.textName + c.text + int32(12) + "NEXT:DISKabc", none, invalid);
}

// Restores each archive over a folder that already holds a.txt. A failed restore has to leave that
// folder as it was, even in rows where a.txt itself could be read in full before the fault came.
void TestTBackupFile::hostileArchive() {
    QFETCH(QByteArray, bytes);
    QFETCH(TBackupFile::Error, error);
    QFETCH(QString, fault);
    writeFile(path(QStringLiteral("a.bck")), bytes);
    writeFile(path(QStringLiteral("destino/a.txt")), "anterior");
    const QMap<QString, QByteArray> before = contents(path(QStringLiteral("destino")));

    RecordingMessages messages;
    TBackupFile archive(messages);
    QList<TBackupFile::Error> reported;
    archive.OnError = [&](TBackupFile::Error code, const QString&) { reported << code; };
    // Refusing any request for a disk ends the restore, should a row get as far as asking for one.
    archive.OnNeedDisk = [](int) { return false; };
    const bool ok = archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("destino")));

    const bool intact = error == TBackupFile::Error::None && fault.isEmpty();
    QCOMPARE(ok, intact);
    QCOMPARE(archive.lastError(), error);
    QCOMPARE(archive.fault(), fault);
    // An error code reaches the handler exactly once. Faults given as text in fault() do not call
    // it.
    QCOMPARE(reported.size(), error == TBackupFile::Error::None ? 0 : 1);
    const QMap<QString, QByteArray> after = contents(path(QStringLiteral("destino")));
    if (intact) {
        QCOMPARE(after.keys(), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.bin")}));
        QCOMPARE(after.value(QStringLiteral("a.txt")), textBytes(9000));
        QCOMPARE(after.value(QStringLiteral("b.bin")), randomBytes(300, 7));
    } else {
        QCOMPARE(after, before);
    }
    // Looks beside the destination as well, at folders and hidden files, so working files left
    // next to the archive would be found.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("a.bck"), QStringLiteral("destino")}));
}

// An empty restoredAs means the archive must be refused; otherwise it is the path expected below
// the destination. Drive letters, root and share slashes are dropped, while a name with a parent
// step is refused even when its file part alone would do.
void TestTBackupFile::unsafeNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QString>("restoredAs");

    QTest::newRow("parent steps by name")
        << QByteArray("c:\\dados\\..\\..\\fora.txt") << false << QString();
    QTest::newRow("parent steps, full path")
        << QByteArray("/dados/../../fora.txt") << true << QString();
    QTest::newRow("absolute POSIX name, full path")
        << QByteArray("/etc/fora.txt") << true << QStringLiteral("etc/fora.txt");
    QTest::newRow("drive and root, full path")
        << QByteArray("c:\\dados\\novo.txt") << true << QStringLiteral("dados/novo.txt");
    QTest::newRow("network share, full path") << QByteArray("\\\\servidor\\dados\\novo.txt") << true
                                              << QStringLiteral("servidor/dados/novo.txt");
    QTest::newRow("name Qt would read as a resource")
        << QByteArray("c:\\dados\\:recurso.txt") << false << QStringLiteral(":recurso.txt");
    QTest::newRow("only separators") << QByteArray("\\\\//") << false << QString();
    QTest::newRow("dot name") << QByteArray("c:\\dados\\.") << false << QString();
    QTest::newRow("parent step alone") << QByteArray("..") << false << QString();
}

// Builds an archive with one file, "conteudo", whose eight bytes are the header's total. The
// name's length is taken from the row, so the archive is well formed apart from the name itself.
void TestTBackupFile::unsafeNames() {
    QFETCH(QByteArray, name);
    QFETCH(bool, fullPath);
    QFETCH(QString, restoredAs);
    const QByteArray data = zlibStream("conteudo");
    writeFile(path(QStringLiteral("a.bck")),
              int32(1) + "T" + int32(8) + int32(1) + int32(qint32(name.size())) + name +
                  int32(0x5B6372D2) + chunkMark + int32(data.size()) + data + int32(0) + int32(0));
    // The destination lies three folders deep so that a name stepping up twice would still land
    // inside the temporary folder, where the count of files below would reveal it.
    QDir().mkpath(path(QStringLiteral("x/y/destino")));

    RecordingMessages messages;
    TBackupFile archive(messages);
    QList<TBackupFile::Error> reported;
    archive.OnError = [&](TBackupFile::Error code, const QString&) { reported << code; };
    archive.setRestoreFullPath(fullPath);
    const bool restored =
        archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("x/y/destino")));

    // A name that may not be restored is a broken archive, never a file silently passed over.
    QCOMPARE(restored, !restoredAs.isEmpty());
    QCOMPARE(reported, restoredAs.isEmpty()
                           ? QList<TBackupFile::Error>{TBackupFile::Error::CannotReadArchive}
                           : QList<TBackupFile::Error>{});
    QCOMPARE(archive.restoredCount(), restoredAs.isEmpty() ? 0 : 1);
    const QMap<QString, QByteArray> all = contents(m_dir->path());
    // The archive itself is one file and a restored one makes two. Searching the whole temporary
    // folder finds a file written outside the destination too.
    QCOMPARE(all.size(), restoredAs.isEmpty() ? 1 : 2);
    if (!restoredAs.isEmpty())
        QCOMPARE(all.value(QStringLiteral("x/y/destino/") + restoredAs), QByteArray("conteudo"));
    else
        QCOMPARE(QDir(path(QStringLiteral("x/y/destino")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
}

// Tests the name rule by itself, without touching the disk. An empty destination means the stored
// path, with a drive letter replaced by the root; an empty target means the name is refused.
void TestTBackupFile::restoreTargets_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QString>("target");

    QTest::newRow("Windows name by file part")
        << QStringLiteral("c:\\dados\\tbcliente.db") << QStringLiteral("/base") << false
        << QStringLiteral("/base/tbcliente.db");
    QTest::newRow("POSIX name by file part")
        << QStringLiteral("/home/loja/dados/TbCliente.DB") << QStringLiteral("/base") << false
        << QStringLiteral("/base/TbCliente.DB");
    QTest::newRow("Windows name, full path")
        << QStringLiteral("c:\\dados\\sub\\a.db") << QStringLiteral("/base") << true
        << QStringLiteral("/base/dados/sub/a.db");
    QTest::newRow("stored path, drive as the root")
        << QStringLiteral("c:\\dados\\a.db") << QString() << false
        << QDir::rootPath() + QStringLiteral("dados/a.db");
    QTest::newRow("stored POSIX path") << QStringLiteral("/srv/dados/a.db") << QString() << false
                                       << QDir::rootPath() + QStringLiteral("srv/dados/a.db");
    // Without a destination, a relative name has no folder to start from, so it gives no target
    // instead of one in the current folder.
    QTest::newRow("relative name without a destination")
        << QStringLiteral("a.db") << QString() << false << QString();
    QTest::newRow("parent step without a destination")
        << QStringLiteral("/srv/../etc/a.db") << QString() << false << QString();
}

void TestTBackupFile::restoreTargets() {
    QFETCH(QString, stored);
    QFETCH(QString, destination);
    QFETCH(bool, fullPath);
    QFETCH(QString, target);
    QCOMPARE(ArchiveNames::restoreTarget(stored, destination, fullPath), target);
}

void TestTBackupFile::restoreModes_data() {
    QTest::addColumn<TBackupFile::RestoreMode>("mode");
    QTest::addColumn<QStringList>("restored");

    // a: missing at the target; b: older there; c: newer there.
    using M = TBackupFile::RestoreMode;
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString c = QStringLiteral("c");
    QTest::newRow("all") << M::rmAll << QStringList{a, b, c};
    QTest::newRow("no overwrite") << M::rmNoOverwrite << QStringList{a};
    // The modes named "newer" compare the archived time with the one at the target. rmNewer also
    // restores a missing file, rmExistingNewer does not.
    QTest::newRow("newer") << M::rmNewer << QStringList{a, b};
    QTest::newRow("existing") << M::rmExisting << QStringList{b, c};
    QTest::newRow("existing and newer") << M::rmExistingNewer << QStringList{b};
}

// The archived files are from noon on one day; at the target, b is a day older and c a day newer,
// far more than the two-second steps of the stored time could blur.
void TestTBackupFile::restoreModes() {
    QFETCH(TBackupFile::RestoreMode, mode);
    QFETCH(QStringList, restored);
    const QDateTime archived(QDate(2026, 5, 10), QTime(12, 0, 0));
    for (const char* name : {"a", "b", "c"})
        writeFile(path(QStringLiteral("dados/") + QLatin1String(name)), "arquivado", archived);
    writeFile(path(QStringLiteral("destino/b")), "antigo", archived.addDays(-1));
    writeFile(path(QStringLiteral("destino/c")), "recente", archived.addDays(1));

    RecordingMessages messages;
    TBackupFile archive(messages);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*"))}, path(QStringLiteral("a.bck"))));
    archive.setRestoreMode(mode);
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("destino"))));

    QCOMPARE(archive.restoredCount(), restored.size());
    for (const char* name : {"a", "b", "c"}) {
        const QString file = QLatin1String(name);
        const QByteArray data = readFile(path(QStringLiteral("destino/") + file));
        // Checked in both directions: a restored file must have the archived text and any other
        // must not. For a file that is missing readFile() returns nothing, which counts as not
        // restored.
        QCOMPARE(data == "arquivado", restored.contains(file));
    }
}

// -wal, -shm and -journal are the files SQLite keeps beside a database. Left from the old
// balcora.db, they could be applied to the restored one and damage it, so they must go with it.
void TestTBackupFile::staleJournalsAreRemoved() {
    writeFile(path(QStringLiteral("dados/balcora.db")), "restaurado");
    // This one is in the archive itself and must be restored, even though its name ends in one of
    // the suffixes.
    writeFile(path(QStringLiteral("dados/outro.db-journal")), "guardado");
    writeFile(path(QStringLiteral("destino/balcora.db")), "atual");
    writeFile(path(QStringLiteral("destino/balcora.db-wal")), "wal velho");
    writeFile(path(QStringLiteral("destino/balcora.db-shm")), "shm velho");
    writeFile(path(QStringLiteral("destino/balcora.db-journal")), "journal velho");
    // Not in the archive, so it must stay as it is.
    writeFile(path(QStringLiteral("destino/outro.db")), "fica");

    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setCompanionSuffixes(
        {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("destino"))));

    const QMap<QString, QByteArray> expected{
        {QStringLiteral("balcora.db"), "restaurado"},
        {QStringLiteral("outro.db"), "fica"},
        {QStringLiteral("outro.db-journal"), "guardado"},
    };
    QCOMPARE(contents(path(QStringLiteral("destino"))), expected);
}

void TestTBackupFile::existingCaseIsKept() {
    // Written elsewhere with the name in lower case; the folder holds the file in its own case.
    const QByteArray name("c:\\dados\\tbcliente.db");
    const QByteArray data = zlibStream("novo");
    writeFile(path(QStringLiteral("a.bck")),
              int32(1) + "T" + int32(4) + int32(1) + int32(qint32(name.size())) + name +
                  int32(0x5B6372D2) + chunkMark + int32(data.size()) + data + int32(0) + int32(0));
    writeFile(path(QStringLiteral("destino/TbCliente.DB")), "velho");

    RecordingMessages messages;
    TBackupFile archive(messages);
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("destino"))));
    const QMap<QString, QByteArray> after = contents(path(QStringLiteral("destino")));
    // A single file shows that the existing one was replaced. On a system that tells upper from
    // lower case, writing under the stored name would have left two.
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first(), QByteArray("novo"));

    // Written here, the stored name keeps its case.
    TBackupFile again(messages);
    // The file list is not asked for here, so the first entry is the file itself.
    QVERIFY(again.backup({path(QStringLiteral("destino/*.*"))}, path(QStringLiteral("b.bck"))));
    QVERIFY(parse(path(QStringLiteral("b.bck")))
                .entries.first()
                .name.endsWith(
#ifdef Q_OS_WIN
                    "tbcliente.db"
#else
                    "TbCliente.DB"
#endif
                    ));
}

void TestTBackupFile::unfinishedBackupKeepsEarlierArchive_data() {
    QTest::addColumn<bool>("byProgress");
    QTest::newRow("stopped by the progress handler") << true;
    QTest::newRow("disk prompt cancelled") << false;
}

void TestTBackupFile::unfinishedBackupKeepsEarlierArchive() {
    QFETCH(bool, byProgress);
    // The earlier archive spans several volumes; the new one would take as many.
    writeFile(path(QStringLiteral("dados/a.db")), randomBytes(100000, 13));
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setMaxSize(40000);
    archive.OnNeedDisk = [](int) { return true; };
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    // The names are kept as well as the bytes, so that the comparison at the end also finds files
    // added or removed.
    const QStringList volumes =
        QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QVERIFY(volumes.contains(QStringLiteral("a.003")));
    QMap<QString, QByteArray> before;
    for (const QString& name : volumes)
        before.insert(name, readFile(path(name)));

    // New content from another start value: a volume of the earlier archive that was overwritten
    // could not still have the same bytes.
    writeFile(path(QStringLiteral("dados/a.db")), randomBytes(100000, 14));
    QList<TBackupFile::Error> reported;
    archive.OnError = [&](TBackupFile::Error code, const QString&) { reported << code; };
    QList<int> seen;
    archive.OnProgress = [&](const QString&, int percent) {
        seen << percent;
        // The value has been added before the count is tested, so the first three calls let the
        // backup go on and the fourth stops it.
        return !byProgress || seen.size() < 4;
    };
    // In the prompt row disk 2 is granted and disk 3 refused, so the backup stops after it has
    // already started on a second volume.
    archive.OnNeedDisk = [&](int disk) { return byProgress || disk < 3; };
    QVERIFY(!archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    // Stopping on request is not an error: backup() returns false, but no code is set and no
    // handler is called.
    QCOMPARE(archive.lastError(), TBackupFile::Error::None);
    QVERIFY(reported.isEmpty());
    // Progress starts at 0, does not go back and closes with 100 even when the backup was stopped,
    // so a progress window fed by it can always finish.
    QCOMPARE(seen.first(), 0);
    QCOMPARE(seen.last(), 100);
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

    // The earlier archive, byte for byte, and nothing else beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), volumes);
    for (const QString& name : volumes)
        QCOMPARE(readFile(path(name)), before.value(name));
}

void TestTBackupFile::finishedBackupReplacesEarlierArchive() {
    writeFile(path(QStringLiteral("dados/a.db")), randomBytes(100000, 15));
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setMaxSize(40000);
    archive.OnNeedDisk = [](int) { return true; };
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    // The earlier archive has to have extra volumes, or their removal further down would prove
    // nothing.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("a.003"))));
    // What a backup killed before (volumes being written) left, of this archive and another.
    for (const char* name :
         {".a.bck.parcial-k1ll3d", ".a.002.parcial-k1ll3d", ".b.bck.parcial-0th3r4"})
        writeFile(path(QLatin1String(name)), "meio back-up");

    // Seven bytes fit in one volume, so a.002 and a.003 of the earlier archive have no successor
    // to overwrite them and must be deleted.
    writeFile(path(QStringLiteral("dados/a.db")), "pequeno");
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    // The earlier archive's extra volumes would be read after the new one's end.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral(".b.bck.parcial-0th3r4"), QStringLiteral("a.bck")}));
    // For the owner only, whatever the umask said.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path(QStringLiteral("a.bck"))) & others, QFile::Permissions());
    QVERIFY(archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("volta"))));
    QCOMPARE(readFile(path(QStringLiteral("volta/a.db"))), QByteArray("pequeno"));
    // A file restored where there was none is the owner's only too.
    QCOMPARE(QFile::permissions(path(QStringLiteral("volta/a.db"))) & others, QFile::Permissions());
}

// Just balcora.lock is excluded by a setting made here. The other leftovers must be recognised by
// their names with nothing set.
void TestTBackupFile::ownFilesAreNeverArchived() {
    writeFile(path(QStringLiteral("dados/balcora.db")), "dados");
    // A lock of the running program, and what a killed restore or backup left behind.
    for (const char* name : {"balcora.lock", ".restauro-novo.balcora.db.AbC123", ".restauro-diario",
                             ".restauro-anterior.balcora.db", ".balcora.db.parcial-XyZ789"})
        writeFile(path(QStringLiteral("dados/") + QLatin1String(name)), "nao e dado");
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setSaveFileID(true);
    archive.setExcludedNames({QStringLiteral("balcora.lock")});
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));

    const Parsed parsed = parse(path(QStringLiteral("a.bck")));
    QCOMPARE(parsed.count, 1);
    // The file list and one file. The count in the header leaves the list out and is therefore 1.
    QCOMPARE(parsed.entries.size(), 2);
    QVERIFY(parsed.entries.at(1).name.endsWith("/dados/balcora.db"));
}

// These archives are well formed from the first byte to the closing zero. What is wrong shows only
// when the header's count, the file list and the files actually found are compared.
void TestTBackupFile::incompleteArchive_data() {
    QTest::addColumn<QByteArray>("bytes");
    const Crafted c;
    QTest::newRow("ends where a file should begin")
        << QByteArray(c.header + c.list + c.textName + c.text + c.end);
    // Header and list both say three files and just two follow, so comparing those two with each
    // other is not enough.
    QTest::newRow("header and list agree on a file that is not there")
        << QByteArray(int32(7) + "Back-up" + int32(1000) + int32(3) +
                      listEntry(c.listLines + "c:\\dados\\c.bin\t1533244114=1\r\n") + c.textName +
                      c.text + c.binary + c.end);
    QTest::newRow("list names another file")
        << QByteArray(c.header +
                      listEntry("c:\\dados\\a.txt\t1533244114=9000\r\n"
                                "c:\\dados\\z.bin\t1533244114=300\r\n") +
                      c.textName + c.text + c.binary + c.end);
    // The list says 9001 bytes for a file that has 9000.
    QTest::newRow("list gives another size")
        << QByteArray(c.header +
                      listEntry("c:\\dados\\a.txt\t1533244114=9001\r\n"
                                "c:\\dados\\b.bin\t1533244114=300\r\n") +
                      c.textName + c.text + c.binary + c.end);
    QTest::newRow("list shorter than the header's count")
        << QByteArray(c.header + listEntry("c:\\dados\\a.txt\t1533244114=9000\r\n") + c.textName +
                      c.text + c.binary + c.end);
    QTest::newRow("list that is no list")
        << QByteArray(c.header + listEntry("nada disso") + c.textName + c.text + c.binary + c.end);
}

// Without an OnError handler the error appears in a message box, whose title is the backup title.
// Nothing may have been restored, although a.txt is intact in these archives.
void TestTBackupFile::incompleteArchive() {
    QFETCH(QByteArray, bytes);
    writeFile(path(QStringLiteral("a.bck")), bytes);
    writeFile(path(QStringLiteral("destino/a.txt")), "anterior");
    RecordingMessages messages;
    messages.expect(QStringLiteral("Cannot read archive"), QStringLiteral("Back-up"),
                    Messages::Icon::Error);
    TBackupFile archive(messages);
    archive.setBackupTitle(QStringLiteral("Back-up"));
    QVERIFY(!archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("destino"))));
    QVERIFY(messages.done());
    QCOMPARE(archive.lastError(), TBackupFile::Error::CannotReadArchive);
    QCOMPARE(archive.restoredCount(), 0);
    QCOMPARE(contents(path(QStringLiteral("destino"))),
             (QMap<QString, QByteArray>{{QStringLiteral("a.txt"), "anterior"}}));
}

// The names are padded to three digits so that their order is also the numeric one: f000 to f027
// are the 28 files that stay in front of the cut.
void TestTBackupFile::archiveEndingEarly() {
    // Three hundred files, the archive damaged so that it ends after the first 28.
    for (int i = 0; i < 300; ++i)
        writeFile(path(QStringLiteral("dados/f%1.db").arg(i, 3, 10, QLatin1Char('0'))),
                  textBytes(100 + i));
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setSaveFileID(true);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("a.bck"))));
    QByteArray bytes = readFile(path(QStringLiteral("a.bck")));
    const QByteArray name =
        ArchiveNames::encode(QFileInfo(path(QStringLiteral("dados/f028.db"))).absoluteFilePath());
    // The search runs from the end to find the entry itself, and the 4 bytes before the name are
    // its length, where the cut must fall. A name not found gives -1 - 4 = -5, which the next
    // check catches.
    const qsizetype at = bytes.lastIndexOf(name) - 4;
    QVERIFY(at > 0);
    // The zero makes this look like a proper end of the archive. The loss can be noticed only
    // because the list and the header still speak of 300 files.
    bytes = bytes.left(at) + int32(0);
    writeFile(path(QStringLiteral("a.bck")), bytes);

    QList<TBackupFile::Error> reported;
    archive.OnError = [&](TBackupFile::Error code, const QString&) { reported << code; };
    QVERIFY(!archive.restore(path(QStringLiteral("a.bck")), path(QStringLiteral("volta"))));
    QCOMPARE(reported, QList<TBackupFile::Error>{TBackupFile::Error::CannotReadArchive});
    QCOMPARE(archive.restoredCount(), 0);
    // The destination folder did not exist before and must not have been created by a restore that
    // failed.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("volta"))));
}

// An error goes to one place: to the box while no handler is set, and to the handler once there is
// one.
void TestTBackupFile::errorsGoToHandlerOrBox() {
    writeFile(path(QStringLiteral("dados/a.db")), "x");
    RecordingMessages messages;
    messages.expect(QStringLiteral("Cannot write to archive"), QStringLiteral("Back-up"),
                    Messages::Icon::Error);
    TBackupFile archive(messages);
    archive.setBackupTitle(QStringLiteral("Back-up"));
    // The folder is not there, so the archive cannot be created in it.
    const QString unwritable = path(QStringLiteral("sem-pasta/a.bck"));
    QVERIFY(!archive.backup({path(QStringLiteral("dados/*.*"))}, unwritable));
    QVERIFY(messages.done());
    QCOMPARE(archive.lastError(), TBackupFile::Error::CannotWriteToArchive);

    QString text;
    archive.OnError = [&](TBackupFile::Error, const QString& t) { text = t; };
    QVERIFY(!archive.backup({path(QStringLiteral("dados/*.*"))}, unwritable));
    QCOMPARE(text, QStringLiteral("Cannot write to archive"));

    // A missing archive fails at once, silently.
    text.clear();
    QVERIFY(!archive.restore(path(QStringLiteral("nenhum.bck")), path(QStringLiteral("d"))));
    QVERIFY(text.isEmpty());
    QCOMPARE(archive.fault(), QString());
    // One box in all, from the first backup: neither the call with a handler nor the missing
    // archive added another.
    QCOMPARE(messages.shown().size(), 1);
}

// An archive can go to an open device in place of a file. A stream cannot change volumes, so the
// size limit must be ignored: the buffer grows past 20000 bytes, and no prompt is expected in
// messages.
void TestTBackupFile::streamRoundTrip() {
    const QByteArray noise = randomBytes(70000, 10);
    writeFile(path(QStringLiteral("dados/a.db")), noise);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    RecordingMessages messages;
    TBackupFile archive(messages);
    archive.setStream(&buffer);
    archive.setMaxSize(20000);
    QVERIFY(archive.backup({path(QStringLiteral("dados/*.*"))},
                           QLatin1String(TBackupFile::StreamName)));
    QVERIFY(buffer.size() > 20000);
    // The backup leaves the buffer positioned after its last byte, so it is rewound for the
    // restore to start at the header.
    buffer.seek(0);
    QVERIFY(archive.restore(QLatin1String(TBackupFile::StreamName), path(QStringLiteral("volta"))));
    QCOMPARE(readFile(path(QStringLiteral("volta/a.db"))), noise);
}

void TestTBackupFile::fileMasks() {
    writeFile(path(QStringLiteral("dados/a.db")), "a");
    writeFile(path(QStringLiteral("dados/semextensao")), "b");
    writeFile(path(QStringLiteral("dados/.oculto")), "c");
    writeFile(path(QStringLiteral("dados/sub/d.db")), "d");
    writeFile(path(QStringLiteral("dados/sub/e.txt")), "e");

    // Backs up the masks and returns the names found in the archive, relative to the temporary
    // folder. The file list is not asked for, so the names are those of the files, in archive
    // order.
    const auto names = [&](const QStringList& masks, const QString& archiveName) {
        RecordingMessages messages;
        TBackupFile archive(messages);
        archive.backup(masks, archiveName);
        QStringList out;
        for (const Parsed::Entry& entry : parse(archiveName).entries)
            out << QDir(m_dir->path()).relativeFilePath(QString::fromUtf8(entry.name));
        return out;
    };
    // As on DOS, *.* also takes names without a dot, and hidden files too, but does not go into
    // subfolders. The archive is written into the very folder being read and must not contain
    // itself.
    QCOMPARE(names({path(QStringLiteral("dados/*.*"))}, path(QStringLiteral("dados/a.bck"))),
             QStringList({QStringLiteral("dados/.oculto"), QStringLiteral("dados/a.db"),
                          QStringLiteral("dados/semextensao")}));
    // The ending /s adds the subfolders. a.db matches both masks and must be stored once.
    QCOMPARE(names({path(QStringLiteral("dados/*.db /s")), path(QStringLiteral("dados/a.db"))},
                   path(QStringLiteral("b.bck"))),
             QStringList({QStringLiteral("dados/a.db"), QStringLiteral("dados/sub/d.db")}));
}

void TestTBackupFile::dosDateTime_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<QDateTime>("unpacked");

    // From the highest bits down: years since 1980, month, day, hour, minute and seconds divided
    // by two. 2026 gives 46 and 58 seconds give 29.
    QTest::newRow("even second") << QDateTime(QDate(2026, 12, 18), QTime(10, 30, 58))
                                 << quint32((46u << 25) | (12u << 21) | (18u << 16) | (10u << 11) |
                                            (30u << 5) | 29u)
                                 << QDateTime(QDate(2026, 12, 18), QTime(10, 30, 58));
    // 59 / 2 is 29, which unpacks to 58, so a time can lose one second but does not move forward.
    QTest::newRow("odd second rounds down")
        << QDateTime(QDate(1999, 1, 31), QTime(23, 59, 59))
        << quint32((19u << 25) | (1u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u)
        << QDateTime(QDate(1999, 1, 31), QTime(23, 59, 58));
    // Years start at 1980 and cannot be negative, so an earlier date becomes the first moment that
    // can be stored, with month and day 1 and no time of day.
    QTest::newRow("before 1980") << QDateTime(QDate(1970, 6, 1), QTime(12, 0, 0))
                                 << quint32((1u << 21) | (1u << 16))
                                 << QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0));
}

// Packing and unpacking are each compared with fixed values; turning a time around through both
// would hide a mistake that the two have in common.
void TestTBackupFile::dosDateTime() {
    QFETCH(QDateTime, time);
    QFETCH(quint32, packed);
    QFETCH(QDateTime, unpacked);
    QCOMPARE(DosDateTime::pack(time), packed);
    QCOMPARE(DosDateTime::unpack(packed), unpacked);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTBackupFile)
#include "tst_tbackupfile.moc"
