#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"

// An engine with an in-memory log and a headless runner of 1/60 s frames.
struct TestEngine {
    TestEngine()
        : log(engine.GetLog().AddSink(std::make_unique<engine::CaptureLogSink>())),
          runner(engine) {}

    engine::Engine engine;
    engine::CaptureLogSink& log;
    engine::HeadlessRunner runner;
};
