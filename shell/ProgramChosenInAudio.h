#pragma once

// A processor whose programs may be chosen in the audio (where nothing may tell the host), told on the thread
// where the host's controller hears of the host's program choice: it tells the host of the new values there.
class ProgramChosenInAudio
{
public:
    virtual ~ProgramChosenInAudio() = default;

    // Tells the host of a program chosen in the audio since the last call; nothing when none was.
    virtual void announceProgramChosenInAudio() = 0;
};
