/**
 * Runs a data operation; when it fails, logs the operation's fixed text with the underlying
 * error and raises the operation's fixed message instead, so callers see one known message.
 */
export async function failingAs<Result>(
  logText: string,
  message: string,
  operation: () => Result | Promise<Result>,
): Promise<Result> {
  try {
    return await operation();
  } catch (error) {
    console.error(logText, error);
    throw new Error(message);
  }
}
