/*
 * Writes one variable document through the store's exclusive transaction and blocks the calling
 * thread until the completion callback fills the promise.
 */
#include "admin/variables.h"

#include <future>

#include "core/time.h"
#include "model/document_path.h"

namespace zorvane::admin {

std::string setVariable(store::DocumentStore& store, const std::string& name,
                        const boost::json::value& value) {
  const model::DocumentPath path = model::parseDocumentPath("variables/" + name);
  std::promise<store::TransactionOutcome> promise;
  auto outcome = promise.get_future();
  store.runExclusive(
      [&](store::TransactionContext& context) { context.put(path, {{"value", value}}); },
      [&promise](const store::TransactionOutcome& result) { promise.set_value(result); });
  // Waiting here also keeps path and value, captured by reference above, alive until the
  // transaction has run.
  const auto result = outcome.get();
  if (result.error) throw *result.error;
  return core::formatMicros(result.version);
}

}  // namespace zorvane::admin
