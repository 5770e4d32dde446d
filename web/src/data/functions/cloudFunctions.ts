/** The cloud-function wrapper and the user lookup by e-mail built on it. */
import { getCloud } from '../../cloud';

/**
 * Calls a callable function with one data object (an empty object when none is given) and gives
 * the `data` of its answer. A failure is logged and raised unchanged.
 */
export async function callFunction<Answer = unknown>(name: string, data: object = {}): Promise<Answer> {
  try {
    return await getCloud().functions.call<Answer>(name, data);
  } catch (error) {
    console.error(`Error calling function ${name}:`, error);
    throw error;
  }
}

/** The cloud function service: the one way to call functions. */
export const CloudFunctionsService = { callFunction };

interface UserIdAnswer {
  success?: boolean;
  userId?: string;
  error?: string;
}

/** The user id registered under an e-mail address, or undefined; never raises. */
export async function getUserIdFromEmail(email: string): Promise<string | undefined> {
  try {
    const answer = await callFunction<UserIdAnswer>('getUserIdFromEmailV2', { email });
    if (answer?.success && answer.userId) return answer.userId;
    console.error(`[SharingService] Error getting user ID: ${answer?.error}`);
    return undefined;
  } catch (error) {
    console.error('[SharingService] Error getting user ID from email:', error);
    return undefined;
  }
}
