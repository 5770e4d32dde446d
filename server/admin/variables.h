#pragma once

#include <boost/json.hpp>
#include <string>

#include "store/document_store.h"

namespace zorvane::admin {

// Writes variables/NAME = {"value": value}, as an operator (clients may not write variables).
// Waits for the commit; throws ApiError for an invalid name or a failed commit. Answers the
// commit time.
std::string setVariable(store::DocumentStore& store, const std::string& name,
                        const boost::json::value& value);

}  // namespace zorvane::admin
