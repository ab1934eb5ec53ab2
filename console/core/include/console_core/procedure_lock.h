#pragma once
// One buffering procedure at a time in the whole program: a page takes the
// lock before its cycle starts and holds it until the cycle ends or its
// window goes. Whoever must follow (the procedure buttons of every page, the
// wait cursor) hears every change. The console's single user-interface
// thread is its only user.

#include <functional>

class ProcedureLock {
public:
    // Held while it lives; released when it goes or is reset. Empty when the lock was taken.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept : m_lock(other.m_lock) { other.m_lock = nullptr; }
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Reset(); }

        explicit operator bool() const { return m_lock != nullptr; }
        void Reset();

    private:
        friend class ProcedureLock;
        explicit Hold(ProcedureLock* lock) : m_lock(lock) {}
        ProcedureLock* m_lock = nullptr;
    };

    using Listener = std::function<void(bool held)>;

    ProcedureLock() = default;
    ProcedureLock(const ProcedureLock&) = delete;
    ProcedureLock& operator=(const ProcedureLock&) = delete;

    // The lock, or an empty Hold while another procedure holds it.
    [[nodiscard]] Hold TryTake();
    bool IsHeld() const { return m_held; }

    // Called with true when the lock is taken and with false when it is released.
    void SetListener(Listener listener) { m_listener = std::move(listener); }

private:
    void Release();

    bool m_held = false;
    Listener m_listener;
};

// The program's lock, shared by every page of every window.
ProcedureLock& ProgramProcedureLock();
