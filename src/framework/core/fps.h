// Frame counting and the frame-rate factor dt that every Update receives.
#pragma once

// Counts frames in windows of just over a second.
class TFPSCounter {
public:
    TFPSCounter();
    virtual ~TFPSCounter() = default;

    int FPS_time = 0;     // clock at which the current window began
    int FPS = 75;         // the last frame's sample: 1000 / its milliseconds (0: unknown)
    int FPS_counter = 0;  // frames counted in the current window
    int averageFPS = 0;   // frames of the last completed window; 0 during the first

    // Counts one frame; a frame that finds the window over starts the next one.
    virtual int GetFPS();
};

// Holds dt: TargetFPS divided by the last FPS sample, 1.0 when it is unknown.
class TFrameSync {
public:
    virtual ~TFrameSync() = default;

    float dt = 0;
    float TargetFPS = 0;

    virtual int Update();
};
