/*
 * Compresses and inflates single blocks as complete zlib streams, with libdeflate or zlib chosen
 * at build time behind the same two methods. Each direction's state is made by the first call that
 * needs it and kept for later blocks, so an object used one way never sets up the other. Calls
 * change that state, so two threads must not use one object at the same time.
 */
#include "backup/core/blockcodec.h"

#include <zlib.h>

#ifdef BALCORA_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

BlockCodec::BlockCodec(int level)
    : m_level(level) {}

BlockCodec::~BlockCodec() {
#ifdef BALCORA_HAVE_LIBDEFLATE
    // A direction that was never used has left its pointer null, which libdeflate's free functions
    // accept.
    libdeflate_free_compressor(m_compressor);
    libdeflate_free_decompressor(m_decompressor);
#endif
    // Set only while it points to an initialised stream: deflate puts it back to null when
    // deflateInit fails, so deflateEnd never gets a half-made one.
    if (m_deflate) {
        deflateEnd(m_deflate);
        delete m_deflate;
    }
    if (m_inflate) {
        inflateEnd(m_inflate);
        delete m_inflate;
    }
}

#ifdef BALCORA_HAVE_LIBDEFLATE

BlockCodec::Outcome BlockCodec::deflate(const QByteArray& data, QByteArray& out) {
    if (!m_compressor) {
        // zlib's default level is 6 in both libraries.
        m_compressor = libdeflate_alloc_compressor(m_level < 0 ? 6 : m_level);
        if (!m_compressor)
            return Outcome::Failed;
    }
    // libdeflate gives up on an output buffer without slack, even for a stream that would fit
    // in it: it gets room for the worst case, and the stream is kept when it fits in a block.
    const size_t bound = libdeflate_zlib_compress_bound(m_compressor, size_t(data.size()));
    out.resize(qsizetype(bound));
    const size_t size = libdeflate_zlib_compress(m_compressor, data.constData(),
                                                 size_t(data.size()), out.data(), bound);
    if (size == 0)
        return Outcome::Failed;
    // A full block of 16384 incompressible bytes grows by at least the 6 bytes of zlib's header
    // and checksum and ends here. out keeps its worst-case size then and holds no usable result.
    if (size > size_t(BlockSize))
        return Outcome::DoesNotFit;
    out.resize(qsizetype(size));
    return Outcome::Compressed;
}

bool BlockCodec::inflate(const QByteArray& stream, QByteArray& out) {
    if (!m_decompressor) {
        m_decompressor = libdeflate_alloc_decompressor();
        if (!m_decompressor)
            return false;
    }
    out.resize(BlockSize);
    size_t used = 0;
    size_t size = 0;
    // Passing &size lets a stream of fewer than BlockSize bytes succeed; with a null pointer
    // libdeflate would demand exactly that many. A longer one fails for lack of room.
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(m_decompressor, stream.constData(), size_t(stream.size()),
                                      out.data(), BlockSize, &used, &size);
    // Bytes after the stream's end would be data the archive cannot account for.
    if (result != LIBDEFLATE_SUCCESS || used != size_t(stream.size()))
        return false;
    out.resize(qsizetype(size));
    return true;
}

#else

BlockCodec::Outcome BlockCodec::deflate(const QByteArray& data, QByteArray& out) {
    if (!m_deflate) {
        // The braces zero the structure, and zlib takes null allocator fields as a request for its
        // default ones.
        m_deflate = new z_stream{};
        if (deflateInit(m_deflate, m_level) != Z_OK) {
            delete m_deflate;
            m_deflate = nullptr;
            return Outcome::Failed;
        }
    } else if (deflateReset(m_deflate) != Z_OK) {
        return Outcome::Failed;
    }
    out.resize(BlockSize);
    m_deflate->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    m_deflate->avail_in = uInt(data.size());
    m_deflate->next_out = reinterpret_cast<Bytef*>(out.data());
    m_deflate->avail_out = uInt(out.size());
    // The whole input and the whole output space are given at once, so a single call decides:
    // Z_STREAM_END means the stream is complete, Z_OK or Z_BUF_ERROR that the space ran out first.
    // The unfinished stream is dropped by deflateReset at the next block.
    const int result = ::deflate(m_deflate, Z_FINISH);
    if (result == Z_STREAM_END) {
        out.resize(int(m_deflate->total_out));
        return Outcome::Compressed;
    }
    if (result == Z_OK || result == Z_BUF_ERROR)
        return Outcome::DoesNotFit;
    return Outcome::Failed;
}

bool BlockCodec::inflate(const QByteArray& stream, QByteArray& out) {
    if (!m_inflate) {
        m_inflate = new z_stream{};
        if (inflateInit(m_inflate) != Z_OK) {
            delete m_inflate;
            m_inflate = nullptr;
            return false;
        }
    } else if (inflateReset(m_inflate) != Z_OK) {
        return false;
    }
    // The limit on the result: a stream that holds more than BlockSize bytes cannot reach
    // Z_STREAM_END and is refused below.
    out.resize(BlockSize);
    m_inflate->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    m_inflate->avail_in = uInt(stream.size());
    m_inflate->next_out = reinterpret_cast<Bytef*>(out.data());
    m_inflate->avail_out = uInt(out.size());
    const int result = ::inflate(m_inflate, Z_FINISH);
    // Bytes after the stream's end would be data the archive cannot account for.
    if (result != Z_STREAM_END || m_inflate->avail_in != 0)
        return false;
    out.resize(int(m_inflate->total_out));
    return true;
}

#endif
