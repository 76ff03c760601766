/*
 * Finds the likeliest intended name by scoring each candidate with a full edit-distance table and
 * keeping the lowest score within a limit set by the typed length.
 */
#include "tools/kdm/nearest_name.h"

#include <algorithm>
#include <cstddef>

#include "support/text_helpers.h"

namespace launcher::tools {

namespace {

// The optimal string alignment distance of A and B.
std::size_t EditDistance(std::string_view A, std::string_view B) {
  const std::size_t Width = B.size() + 1;
  std::vector<std::size_t> D((A.size() + 1) * Width);
  const auto At = [&](std::size_t I, std::size_t J) -> std::size_t& { return D[I * Width + J]; };
  for (std::size_t I = 0; I <= A.size(); ++I) At(I, 0) = I;
  for (std::size_t J = 0; J <= B.size(); ++J) At(0, J) = J;
  for (std::size_t I = 1; I <= A.size(); ++I) {
    for (std::size_t J = 1; J <= B.size(); ++J) {
      const std::size_t Cost = A[I - 1] == B[J - 1] ? 0 : 1;
      At(I, J) = std::min({At(I - 1, J) + 1, At(I, J - 1) + 1, At(I - 1, J - 1) + Cost});
      // A swap of neighbours costs one edit instead of two replacements: "MNEU" is 1 from "MENU",
      // just within the limit for four letters.
      if (I > 1 && J > 1 && A[I - 1] == B[J - 2] && A[I - 2] == B[J - 1])
        At(I, J) = std::min(At(I, J), At(I - 2, J - 2) + 1);
    }
  }
  return At(A.size(), B.size());
}

}  // namespace

std::optional<std::string> NearestName(std::string_view Typed,
                                       const std::vector<std::string>& Candidates) {
  const std::string Upper = support::UpperCaseAscii(Typed);
  const std::size_t Allowed = Upper.size() <= 4 ? 1 : 2;
  std::optional<std::string> Best;
  // Starting one above the limit lets the strict comparison below both enforce the limit and keep
  // the first of equally near candidates.
  std::size_t BestDistance = Allowed + 1;
  for (const std::string& Candidate : Candidates) {
    const std::size_t Distance = EditDistance(Upper, support::UpperCaseAscii(Candidate));
    // An exact match cancels even a near candidate already held in Best.
    if (Distance == 0) return std::nullopt;
    if (Distance < BestDistance) {
      Best = Candidate;
      BestDistance = Distance;
    }
  }
  return Best;
}

}  // namespace launcher::tools
