/** Calls zorvane-server's callable functions (`/v1/functions/{name}`). */
import { CloudError } from './errors';
import { requestJson, type Fetch } from './http';
import type { StoreIdentity } from './auth/types';

export interface FunctionsClientOptions {
  address: string;
  identity: Pick<StoreIdentity, 'getIdToken'>;
  fetch?: Fetch;
}

export class FunctionsClient {
  constructor(private readonly options: FunctionsClientOptions) {}

  /**
   * Calls a function with one data object and resolves with the `data` of its answer. The
   * signed-in user's token goes along; an expired one is refreshed and the call repeated once.
   */
  async call<Answer = unknown>(name: string, data: object = {}): Promise<Answer> {
    const { address, identity, fetch } = this.options;
    const send = async (idToken: string | null) =>
      requestJson<{ data: Answer }>({
        url: `${address}/v1/functions/${encodeURIComponent(name)}`,
        body: { data },
        idToken,
        fetch,
      });
    const idToken = await identity.getIdToken();
    try {
      return (await send(idToken)).data;
    } catch (error) {
      if (!(idToken && error instanceof CloudError && error.code === 'unauthenticated')) throw error;
      return (await send(await identity.getIdToken(true))).data;
    }
  }
}
