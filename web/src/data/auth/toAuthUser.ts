/** The signed-in user as the interface holds it. */
import type { AccountUser } from '../../cloud';

export interface AuthUserProvider {
  providerId: string;
  uid: string;
  email: string | null;
  displayName: string | null;
}

export interface AuthUser {
  uid: string;
  email: string | null;
  displayName: string | null;
  emailVerified: boolean;
  isAnonymous: boolean;
  /** Milliseconds since the epoch. */
  metadata: { creationTime: number | null; lastSignInTime: number | null };
  providerData: AuthUserProvider[];
  tenantId: string | null;
}

function milliseconds(value: unknown): number | null {
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  if (typeof value === 'string' && value !== '') {
    const number = Number(value);
    if (Number.isFinite(number)) return number;
    const parsed = Date.parse(value);
    return Number.isNaN(parsed) ? null : parsed;
  }
  return null;
}

/** Turns the account client's user into the plain authenticated user, filling the defaults. */
export function toAuthUser(user: Partial<AccountUser> & { uid: string }): AuthUser {
  return {
    uid: user.uid,
    email: user.email ?? null,
    displayName: user.displayName ?? null,
    emailVerified: user.emailVerified ?? false,
    isAnonymous: user.isAnonymous ?? false,
    metadata: {
      creationTime: milliseconds(user.metadata?.creationTime),
      lastSignInTime: milliseconds(user.metadata?.lastSignInTime),
    },
    providerData: (user.providerData ?? []).map((provider) => ({
      providerId: provider.providerId,
      uid: provider.uid,
      email: provider.email ?? null,
      displayName: provider.displayName ?? null,
    })),
    tenantId: user.tenantId ?? null,
  };
}
