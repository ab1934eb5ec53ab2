// How long a console test waits for an event (a poll, a reply, a finished
// procedure): the wait ends when the event comes, so the bound can be generous
// enough for a machine that is busy with other work.
#pragma once

inline constexpr int kEventMs = 30000;
