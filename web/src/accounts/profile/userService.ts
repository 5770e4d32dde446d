import { getDeviceInfo, type DeviceInfo } from './deviceInfo';
import { userRecords, type UserRecords } from './userRecords';

/** Fields merged into the user record with a visit, for example `{ email }` or `{ language }`. */
export type UserInfoExtra = Record<string, unknown>;

const now = () => new Date().toISOString();

/**
 * The profile record of each user in "users": created at the first sign-in, stamped at every
 * visit, extended with each new device. Writes are handed to the store without waiting.
 */
export function createUserService(records: UserRecords) {
  async function createUserInfo(userId: string, extra: UserInfoExtra = {}): Promise<void> {
    try {
      const time = now();
      const device = getDeviceInfo();
      records.write(userId, {
        userId,
        datetimeCreated: time,
        datetimeRegistration: time,
        datetimeLastVisit: time,
        firstDevice: device,
        externalNotAllowed: false,
        ...extra,
      });
    } catch (error) {
      console.error('UserService: Error creating user info:', error);
      throw error;
    }
  }

  async function saveUserInfo(userId: string, extra: UserInfoExtra = {}): Promise<void> {
    try {
      const existing = await records.read(userId);
      if (!existing) {
        await createUserInfo(userId, extra);
        return;
      }
      const update: Record<string, unknown> = { datetimeLastVisit: now(), ...extra };
      const device = getDeviceInfo();
      if (typeof device.identifier === 'string') {
        const devices = (existing.devices ?? {}) as Record<string, DeviceInfo>;
        update.devices = device.identifier in devices ? devices : { ...devices, [device.identifier]: device };
      }
      records.merge(userId, update);
    } catch (error) {
      console.error('UserService: Error saving user info:', error);
      throw error;
    }
  }

  return { saveUserInfo, createUserInfo, getDeviceInfo };
}

/** The user service over the cloud store. */
export const UserService = createUserService(userRecords);
export const { saveUserInfo, createUserInfo } = UserService;
export { getDeviceInfo };
