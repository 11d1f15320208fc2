/*
 * Switches a course segment's end piece and finish on or off, and turns a ball's checkpoint entry
 * into a progress score that goes to the standings first and then to the race's listeners.
 */
#include "race/Track.h"

#include <algorithm>

#include "platform/core/Wiring.h"
#include "race/CheckPoint.h"
#include "race/Finish.h"
#include "race/RaceEvents.h"
#include "standings/BallLeaderBoard.h"

void Track::OnCreate() {
    const engine::Wiring wiring(*this);
    wiring.Needs(trackEnd, "trackEnd").Needs(finish, "finish");
    // A track may have no gates at all; each it has must be there.
    for (const engine::Ref<CheckPoint>& checkPoint : checkPoints)
        wiring.Needs(checkPoint, "checkPoints entry");
}

void Track::Init(bool lastTrack) {
    trackEnd->SetActive(lastTrack);
    finish->GetObject().SetActive(lastTrack);
    for (const engine::Ref<CheckPoint>& checkPoint : checkPoints) checkPoint->Init(*this);
}

void Track::CheckpointReached(const CheckPoint& checkPoint, int ballIndex, float time) {
    const auto at = std::find(checkPoints.begin(), checkPoints.end(), &checkPoint);
    const int position = at == checkPoints.end() ? -1 : static_cast<int>(at - checkPoints.begin());
    // On track 3, the third checkpoint (place 2) entered at time 50 scores 302 - 0.5 = 301.5. A
    // checkpoint not in the list counts as place -1.
    const float value = static_cast<float>(trackIndex * 100 + position) - time / 100.0f;
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::ChangeCheckPointValue, ballIndex,
         value);
    // Looks the service up without making it: if nobody has asked for it yet, nobody listens.
    if (auto* events = GetEngine().FindService<RaceEvents>())
        events->CheckpointReached(ballIndex, value);
}
