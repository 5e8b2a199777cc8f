// The error policy of every Boost.Math call in the analysis. By default
// Boost reports a bracket that holds no root, or bounds that make no sense,
// by throwing; here such a call returns NaN instead and the caller checks
// its result, so that no Boost exception leaves the library.
#pragma once

#include <boost/math/policies/policy.hpp>

namespace velmora {

using NoThrowPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;
inline constexpr NoThrowPolicy NO_THROW_POLICY{};

}  // namespace velmora
