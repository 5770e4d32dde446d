import { callFunction } from '../../data/functions/cloudFunctions';

/** Asks the cloud for a one-time sign-in token of the signed-in user's own account. */
export async function requestDesktopToken(email: string): Promise<string | undefined> {
  const answer = await callFunction<{ customToken?: string }>('createCustomTokenV2', { email });
  return typeof answer?.customToken === 'string' ? answer.customToken : undefined;
}
