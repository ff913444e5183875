#pragma once

#include <QByteArray>
#include <QList>

#include "backup/core/blockcodec.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Compresses or inflates the archive's independent blocks on worker threads while the caller
// reads and writes them in archive order. Every block is coded on its own, so the bytes do not
// depend on the number of threads. With one thread the caller's thread does the work.
class BlockWorkers {
public:
    // Blocks travel in small batches: one hand-over per batch keeps the threads busy.
    static constexpr int BlocksPerJob = 8;

    struct Job {
        enum class Kind { Deflate, Inflate } kind = Kind::Deflate;
        QList<QByteArray> inputs;
        QList<QByteArray> outputs;
        QList<BlockCodec::Outcome> outcomes;
        bool done = false;
    };

    // threads <= 0: one per processor.
    BlockWorkers(int threads, int level);
    ~BlockWorkers();
    BlockWorkers(const BlockWorkers&) = delete;
    BlockWorkers& operator=(const BlockWorkers&) = delete;

    int threadCount() const { return m_threads; }
    // How many jobs a caller should keep in flight to keep every thread busy.
    int window() const { return m_threads == 1 ? 1 : m_threads * 16; }

    // The job must stay alive until wait() has returned for it.
    void submit(Job& job);
    void wait(Job& job);

private:
    void run();
    static void work(BlockCodec& codec, Job& job);

    int m_threads;
    int m_level;
    std::unique_ptr<BlockCodec> m_inline;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<Job*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
