#include <QRandomGenerator>
#include <QTest>

#include "backup/core/blockcodec.h"

#include <zlib.h>

#ifdef BALCORA_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

// What the codec's own library makes of a block when its output has all the room it wants.
QByteArray unboundedStream(const QByteArray& data, int level) {
#ifdef BALCORA_HAVE_LIBDEFLATE
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, size_t(data.size()))),
                   Qt::Uninitialized);
    out.resize(qsizetype(libdeflate_zlib_compress(compressor, data.constData(), size_t(data.size()),
                                                  out.data(), size_t(out.size()))));
    libdeflate_free_compressor(compressor);
    return out;
#else
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), level);
    out.resize(qsizetype(size));
    return out;
#endif
}

// A block of noise that starts with a run of zeros: the longer the run, the smaller the stream,
// so that the runs of 0 to 200 bytes make streams on both sides of a block's size.
QByteArray block(int zeros) {
    QByteArray bytes(BlockCodec::BlockSize, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = i < zeros ? '\0' : char(generator.bounded(256));
    return bytes;
}

QByteArray inflated(const QByteArray& stream) {
    QByteArray out(BlockCodec::BlockSize, Qt::Uninitialized);
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size())) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

} // namespace

class TestBlockCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blocksThatFitAreKeptCompressed();
};

void TestBlockCodec::blocksThatFitAreKeptCompressed() {
    BlockCodec codec(1);
    int nearTheLimit = 0;
    for (int zeros = 0; zeros <= 200; ++zeros) {
        const QByteArray data = block(zeros);
        const QByteArray expected = unboundedStream(data, 1);
        QVERIFY(!expected.isEmpty());
        const bool fits = expected.size() <= BlockCodec::BlockSize;
        // The last few bytes of a block are where a compressor without slack gives up.
        if (fits && expected.size() > BlockCodec::BlockSize - 8)
            ++nearTheLimit;

        QByteArray out;
        const BlockCodec::Outcome outcome = codec.deflate(data, out);
        QVERIFY2(
            outcome == (fits ? BlockCodec::Outcome::Compressed : BlockCodec::Outcome::DoesNotFit),
            qPrintable(
                QStringLiteral("%1 zeros: a stream of %2 bytes").arg(zeros).arg(expected.size())));
        if (fits) {
            QCOMPARE(out, expected);
            QCOMPARE(inflated(out), data);
        }
    }
    // Otherwise the blocks above missed the case the codec must get right.
    QVERIFY(nearTheLimit > 0);
}

QTEST_GUILESS_MAIN(TestBlockCodec)
#include "tst_blockcodec.moc"
