/*
 * Passes jobs from the submitting thread to a pool through a queue of pointers and wakes their
 * owners when they are done. m_mutex guards the queue, the stop flag and the done mark of queued
 * jobs, but not the coding itself, which runs unlocked. With one thread there is no pool, and
 * submit finishes the job before it returns.
 */
#include "backup/core/blockworkers.h"

// hardware_concurrency may return 0 when the count is unknown; that is taken as 1.
BlockWorkers::BlockWorkers(int threads, int level)
    : m_threads(threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency())))
    , m_level(level) {
    if (m_threads == 1) {
        m_inline = std::make_unique<BlockCodec>(m_level);
        return;
    }
    m_workers.reserve(size_t(m_threads));
    for (int i = 0; i < m_threads; ++i)
        m_workers.emplace_back([this] { run(); });
}

BlockWorkers::~BlockWorkers() {
    {
        // Set under the lock, or a worker about to sleep could miss both the flag and the wake-up,
        // and join would never return.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void BlockWorkers::submit(Job& job) {
    job.done = false;
    if (m_inline) {
        work(*m_inline, job);
        job.done = true;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(&job);
    }
    m_queued.notify_one();
}

void BlockWorkers::wait(Job& job) {
    if (m_inline)
        return;
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&job] { return job.done; });
}

void BlockWorkers::work(BlockCodec& codec, Job& job) {
    job.outputs.resize(job.inputs.size());
    job.outcomes.resize(job.inputs.size());
    for (qsizetype i = 0; i < job.inputs.size(); ++i) {
        if (job.kind == Job::Kind::Deflate)
            job.outcomes[i] = codec.deflate(job.inputs.at(i), job.outputs[i]);
        else
            job.outcomes[i] = codec.inflate(job.inputs.at(i), job.outputs[i])
                                  ? BlockCodec::Outcome::Compressed
                                  : BlockCodec::Outcome::Failed;
    }
}

void BlockWorkers::run() {
    // Each worker has its own codec, as the compression state cannot be shared.
    BlockCodec codec(m_level);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Queued jobs are finished even when stopping: their owners may be waiting for them.
        if (m_queue.empty())
            return;
        Job* job = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        work(codec, *job);
        lock.lock();
        job->done = true;
        // Owners of different jobs wait on this one condition, so waking a single one could pick
        // the wrong owner.
        m_finished.notify_all();
    }
}
