#pragma once

#include "contentreader/CourseLayout.h"

// A course made in code, for the tests and benchmarks that build a level of their own: `tracks`
// segments, numbered from 0, each of three straight ramps with a checkpoint gate on each; the
// middle ramp of track 1 is a lava pit along its left rail. The bench holds `rows` rows of
// `columns` spawn points. The game's course builder builds it as it builds the shipped ones.
inline CourseLayout RampCourse(int tracks = 3, int rows = 2, int columns = 3) {
    CourseLayout course;
    course.width = 8.0f;
    course.bench.rows = rows;
    course.bench.columns = columns;
    course.bench.slopeDegrees = 10.0f;
    for (int index = 0; index < tracks; ++index) {
        SegmentLayout segment{.trackIndex = index};
        for (int piece = 0; piece < 3; ++piece)
            segment.pieces.push_back({.kind = "ramp", .length = 7.0f, .slopeDegrees = 10.0f});
        if (index == 1) {
            segment.pieces[1] = {.kind = "lavaPit",
                                 .length = 7.0f,
                                 .slopeDegrees = 10.0f,
                                 .side = "left",
                                 .pitWidth = 1.6f,
                                 .pitLength = 3.0f};
        }
        course.segments.push_back(segment);
    }
    return course;
}
