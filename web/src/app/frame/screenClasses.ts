import { useMediaQuery } from '@mantine/hooks';

/** Width limits of the screen classes, in CSS pixels. */
export const MOBILE_MAX_WIDTH = 625;
export const TABLET_MAX_WIDTH = 789;
export const DEFAULT_CUSTOM_MAX_WIDTH = 768;

/** The screen classes every page lays itself out by. */
export interface ScreenClasses {
  isMobile: boolean;
  isTablet: boolean;
  isDesktop: boolean;
  isLargeScreen: boolean;
  isSmallScreen: boolean;
  isCustomScreen: boolean;
  isTouch: boolean;
}

/**
 * The screen classes by media query. Width classes are right on the first render; `isTouch`
 * starts false and is corrected right after.
 */
export function useScreenClasses(customMaxWidth = DEFAULT_CUSTOM_MAX_WIDTH): ScreenClasses {
  const fromFirstRender = { getInitialValueInEffect: false };
  const isMobile = useMediaQuery(`(max-width: ${MOBILE_MAX_WIDTH}px)`, false, fromFirstRender);
  const isTablet = useMediaQuery(`(min-width: ${MOBILE_MAX_WIDTH + 1}px) and (max-width: ${TABLET_MAX_WIDTH}px)`, false, fromFirstRender);
  const isDesktop = useMediaQuery(`(min-width: ${TABLET_MAX_WIDTH + 1}px)`, false, fromFirstRender);
  const isCustomScreen = useMediaQuery(`(max-width: ${customMaxWidth}px)`, false, fromFirstRender);
  const isTouch = useMediaQuery('(pointer: coarse)', false, { getInitialValueInEffect: true });
  return {
    isMobile,
    isTablet,
    isDesktop,
    isLargeScreen: isDesktop,
    isSmallScreen: isMobile || isTablet,
    isCustomScreen,
    isTouch,
  };
}
