#include "ranking/ClimbTarget.h"

#include <algorithm>

#include "platform/core/Random.h"

int32_t DrawClimbTarget(engine::Random& random, int32_t playerOrder) {
    // A long way from the far end of the board, a few ranks once the top is near.
    int32_t climb = 0;
    if (playerOrder >= 1001) {
        climb = random.Range(50, 75);
    } else if (playerOrder >= 101) {
        climb = random.Range(20, 40);
    } else {
        climb = random.Range(1, 5);
    }
    return std::max(playerOrder - climb, 1);
}
