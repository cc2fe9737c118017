#pragma once
// The queue's two routines, written as enumerators: the periodic uploader
// and the spool reloader. Each holds the queue weakly and ends once it is
// gone; each wait for a frame is one step.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/IEnumerator.h"
#include "engine/routine/WaitInstruction.h"
#include "framework/ztr/LogQueue.h"

namespace Quellix::ZTR {

class LogQueue::PostQueueRoutine final : public engine::IEnumerator {
public:
    PostQueueRoutine(std::weak_ptr<LogQueue> queue, Endpoints endpoints)
        : m_Queue(std::move(queue)), m_Endpoints(std::move(endpoints)) {}

    bool MoveNext() override;
    const engine::WaitInstruction& Current() const override { return m_Wait; }

private:
    enum class Step { Start, PreDelay, BaseColumns, Cycle, AfterRequest, AfterInterval };

    bool WaitFrames(int32_t frames);
    bool WaitInterval(LogQueue& queue);

    std::weak_ptr<LogQueue> m_Queue;
    Endpoints m_Endpoints;
    Step m_Step = Step::Start;
    int32_t m_FramesLeft = 0;
    engine::WaitInstruction m_Wait;
};

class LogQueue::LoadFromDiskRoutine final : public engine::IEnumerator {
public:
    explicit LoadFromDiskRoutine(std::weak_ptr<LogQueue> queue) : m_Queue(std::move(queue)) {}

    bool MoveNext() override;
    const engine::WaitInstruction& Current() const override { return m_Wait; }

private:
    enum class Step { Take, Read, Hand };

    std::weak_ptr<LogQueue> m_Queue;
    std::vector<std::string> m_Files;
    bool m_Listed = false;
    size_t m_Next = 0;
    std::string m_File;
    Ostrel::JsonArrayPtr m_Records;
    Step m_Step = Step::Take;
    engine::WaitInstruction m_Wait;
};

}  // namespace Quellix::ZTR
