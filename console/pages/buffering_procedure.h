#pragma once
// CBufferingProcedure: one whole buffering cycle on OUT1, as the "Buffering
// Procedure" page runs it: fixed set-up writes, start, a state poll every
// second until the buffer is full, stop, final data point, rapid upload.
//
// The waits between polls are timer ticks, not sleeps, so the program keeps
// painting and can be closed while a controller takes its time; Cancel() ends
// the cycle with no further library call.

#include "ZDS4_DLL.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

// The library calls the procedure makes, so that a test can watch or script
// them; Library() binds them to ZDS4_DLL.
struct BufferingProcedureCalls {
    using Setting = std::function<uint32_t(ZDS4_HANDLE, uint32_t io, uint32_t* value, bool bcc)>;
    using OutSetting = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, uint32_t io, uint32_t* value, bool bcc)>;
    using LongSetting = std::function<uint32_t(ZDS4_HANDLE, uint32_t io, int32_t* value, bool bcc)>;
    using OutRead = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, uint32_t* value, bool bcc)>;
    using RapidRead = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, BufferDataRequest* request,
                                             const int32_t* diffSel, bool bcc)>;

    Setting bufferingMode;
    Setting bufferingType;
    Setting bufferingRate;
    Setting storeNum;
    Setting sampleTriggerStoreNum;
    Setting selfStop;
    OutSetting eventCondition;
    LongSetting triggerDelay;
    Setting triggerPoint;
    Setting execBuffering;
    OutRead bufferState;
    OutRead finalDataPoint;
    RapidRead rapidRead;

    static BufferingProcedureCalls Library();
};

class CBufferingProcedure : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Ok, Error, Cancelled };
    Q_ENUM(Outcome)

    static constexpr std::chrono::milliseconds kPollInterval{1000};
    static constexpr uint32_t kStoredPoints = 10000;
    static constexpr uint32_t kBufferFull = 3;

    explicit CBufferingProcedure(BufferingProcedureCalls calls = BufferingProcedureCalls::Library(),
                                 QObject* parent = nullptr);
    // A cycle still waiting ends with its owner, without a further call.
    ~CBufferingProcedure() override;

    // Makes the set-up writes and the start at once, then polls on the timer.
    // Finished follows, at once when a write fails. False (and nothing
    // called) while a cycle is already running.
    bool Start(ZDS4_HANDLE handle);
    // Ends a waiting cycle: no further call, buffering left as it is. Emits
    // Finished(Cancelled); does nothing when no cycle runs.
    void Cancel();
    bool IsRunning() const { return m_running; }

    // Tests shorten the wait; the page keeps the second.
    void SetPollInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }

Q_SIGNALS:
    // listing: the procedure listing with CR LF line ends; empty unless Ok.
    void Finished(CBufferingProcedure::Outcome outcome, const QString& listing);

private:
    void Poll();
    void Finish(Outcome outcome, const QString& listing = {});
    void Conclude();  // stop, final data point, upload, listing

    BufferingProcedureCalls m_calls;
    QTimer m_timer;
    ZDS4_HANDLE m_handle = nullptr;
    bool m_running = false;
};
