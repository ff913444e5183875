#pragma once

#include <QByteArray>

struct libdeflate_compressor;
struct libdeflate_decompressor;
struct z_stream_s;

// One thread's compression state for the archive's blocks: each block is one complete zlib
// stream of at most BlockSize bytes of data. Built with libdeflate when it is available (the
// same format, made about twice as fast), otherwise with zlib, whose streams are reset, not
// rebuilt, between blocks.
class BlockCodec {
public:
    static constexpr int BlockSize = 16384;

    // zlib level: 0 to 9, or -1 for zlib's default.
    explicit BlockCodec(int level);
    ~BlockCodec();
    BlockCodec(const BlockCodec&) = delete;
    BlockCodec& operator=(const BlockCodec&) = delete;

    enum class Outcome { Compressed, DoesNotFit, Failed };
    // Compresses data into out (resized to the stream); DoesNotFit when the stream would not fit
    // in BlockSize bytes.
    Outcome deflate(const QByteArray& data, QByteArray& out);
    // Inflates one whole stream into out; false when it is not exactly one valid stream of at
    // most BlockSize bytes.
    bool inflate(const QByteArray& stream, QByteArray& out);

private:
    int m_level;
    libdeflate_compressor* m_compressor = nullptr;
    libdeflate_decompressor* m_decompressor = nullptr;
    z_stream_s* m_deflate = nullptr;
    z_stream_s* m_inflate = nullptr;
};
