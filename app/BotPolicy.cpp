/*
 * Maps policies to their command-line names and back; the lookup by name goes through
 * BotPolicyName, so the two directions cannot disagree.
 */
#include "app/BotPolicy.h"

std::optional<BotPolicy> BotPolicyNamed(std::string_view name) {
    // A policy missing from this list is not recognised by name.
    for (BotPolicy policy : {BotPolicy::Idle, BotPolicy::Bettor, BotPolicy::Full})
        if (BotPolicyName(policy) == name) return policy;
    return std::nullopt;
}

std::string_view BotPolicyName(BotPolicy policy) {
    switch (policy) {
        case BotPolicy::Idle:
            return "idle";
        case BotPolicy::Bettor:
            return "bettor";
        case BotPolicy::Full:
            return "full";
    }
    // Reached only by a value outside the enumerators.
    return "full";
}
