#include "console_core/procedure_lock.h"

ProcedureLock::Hold& ProcedureLock::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Reset();
        m_lock = other.m_lock;
        other.m_lock = nullptr;
    }
    return *this;
}

void ProcedureLock::Hold::Reset() {
    if (ProcedureLock* lock = m_lock) {
        m_lock = nullptr;
        lock->Release();
    }
}

ProcedureLock::Hold ProcedureLock::TryTake() {
    if (m_held) {
        return Hold();
    }
    m_held = true;
    if (m_listener) {
        m_listener(true);
    }
    return Hold(this);
}

void ProcedureLock::Release() {
    m_held = false;
    if (m_listener) {
        m_listener(false);
    }
}

ProcedureLock& ProgramProcedureLock() {
    static ProcedureLock lock;
    return lock;
}
